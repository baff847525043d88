"""One headless run of the engine driven line by line, for tools that look at the game as they play it.

The run reads its input script from a pipe as it goes (velmoor --input-stream -): look() sends the
new script lines and a dump line for the pass to look at, waits until the engine has written that
dump and returns it parsed. The engine runs each pass once, so a tool that plays n passes in k looks
costs n passes, not the k runs from the title that a fresh run per look would cost. With the
headless virtual clock the run is exactly the run of the same lines as one --input file.

    with EngineSession(data_dir, binary) as session:
        state = session.look(["5 key SPACE down", "6 key SPACE up"], 30)   # the state after pass 30
"""

import json
import os
import subprocess
import tempfile
import time


class EngineSession:
    """A headless velmoor process with a fresh profile, reading its script from a pipe."""

    def __init__(self, data, binary, extra_args=(), timeout=600):
        self._tmp = tempfile.TemporaryDirectory(prefix="velmoor-session-")
        tmp = self._tmp.name
        self._dump = os.path.join(tmp, "look.json")       # each look's dump, renamed into place whole
        self._stderr_path = os.path.join(tmp, "stderr.txt")
        self._timeout = timeout                           # seconds a look may take
        self._looked = -1                                 # the pass of the last look (-1: none yet)
        self._looked_text = None                          # that look's dump
        self._last_pass = 0                               # the pass of the last script line sent
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "profile"), HOME=tmp)
        if os.sep in binary:
            binary = os.path.abspath(binary)
        args = [binary, "--headless", "--data", os.path.abspath(data), "--input-stream", "-", *extra_args]
        with open(self._stderr_path, "w") as err:
            self._proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=err,
                                          env=env, text=True, cwd=tmp)

    def look(self, lines, at):
        """Sends the script lines (those of passes after the last look, and comments) and a dump line
        for pass `at`; returns the state dump as it stands after that pass.

        Looking again at the pass of the last look without new script lines gives its dump again;
        lines for passes the run has made, or a look at an earlier pass, raise ValueError."""
        events, ahead = [], []
        last = self._last_pass
        for line in lines:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if not words[0].isdigit():
                raise ValueError(f"script line without a pass number: {line!r}")
            number = int(words[0])
            if number <= self._looked or number < last:
                raise ValueError(f"script line for pass {number} after the run has read up to pass "
                                 f"{max(self._looked, last)}: {line!r}")
            last = number
            (events if number <= at else ahead).append(line)
        if at < self._looked:
            raise ValueError(f"a look at pass {at} after the run has passed it (last look: pass {self._looked})")
        self._last_pass = last
        if at == self._looked:
            self._send(ahead)
            return json.loads(self._looked_text)
        if os.path.exists(self._dump):
            os.remove(self._dump)
        # The dump line ends its pass: the engine runs it at once and writes the dump before it
        # reads on, so lines of later passes may follow it straight away. Its relative name leads
        # into the run's folder (a folder name with spaces could not be written in the line).
        self._send(events + [f"{at} dump {os.path.basename(self._dump)}"] + ahead)
        self._wait_for_dump()
        with open(self._dump) as f:
            self._looked_text = f.read()
        self._looked = at
        self._last_pass = max(self._last_pass, at)
        return json.loads(self._looked_text)

    def stderr(self):
        """What the engine has printed so far."""
        with open(self._stderr_path) as f:
            return f.read()

    def close(self):
        """Ends the run (it would go on after its script, waiting for no one) and removes its files."""
        if self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()
        if self._proc.stdin:
            try:
                self._proc.stdin.close()
            except BrokenPipeError:
                pass
        self._tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _send(self, lines):
        if not lines:
            return
        try:
            self._proc.stdin.write("".join(line + "\n" for line in lines))
            self._proc.stdin.flush()
        except BrokenPipeError:
            self._ended()

    def _wait_for_dump(self):
        # The dump appears by a rename, so once it is there it is whole.
        deadline = time.monotonic() + self._timeout
        pause = 0.0001
        while not os.path.exists(self._dump):
            if self._proc.poll() is not None:
                self._ended()
            if time.monotonic() > deadline:
                raise RuntimeError(f"velmoor wrote no dump within {self._timeout} s: {self.stderr()[-2000:]}")
            time.sleep(pause)
            pause = min(pause * 2, 0.001)

    def _ended(self):
        code = self._proc.wait()
        raise RuntimeError(f"velmoor exited {code}: {self.stderr()[-2000:]}")
