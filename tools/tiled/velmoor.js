// Tiled extension for Velmoor's world map files (.worldmap): opens a world as the game draws it and saves what is drawn as the world file the engine reads.
//
// Opening: every placed object becomes a Tiled object at its map position, with the picture of its definition
// (from the tileset data/tiled/velmoor.tsx, written by `python3 -m tools.tiled tileset`) and the definition
// file's name as its class; one object layer per OBJECTLAYER: value, named by the value and ordered by it; the
// world's keys become map properties and keys of one record object properties. The map property "layout"
// keeps the rest of the file (banner lines, where each key stood), so an unchanged world is saved byte for byte.
//
// Saving: object layers and tile layers (each painted tile places its definition where Tiled draws it) become
// records, layer by layer in the order of their OBJECTLAYER: values; within a layer, in Tiled's order.
//
// The keys come from the engine (velmoor_keys.json beside this file, written by `python3 -m tools.tiled keys`
// from `velmoor --list keys`); this file names only the record keys that map onto Tiled's own object fields.
(function () {
"use strict";

const EXTENSION_DIR = __filename.replace(/[\\/][^\\/]*$/, "");
const KEYS_FILE = EXTENSION_DIR + "/velmoor_keys.json";

// Keys whose meaning this extension implements; everything else is taken from the key tables.
const WORLD_START = "WORLD_START:";   // ends the head
const MAP_OBJECTS = "MAP OBJECTS:";   // the record count, written anew on saving
const NEXTELEMENT = "NEXTELEMENT:";   // starts a record; in the layout, where the records stand
// Record keys shown as Tiled's own fields of the object.
const RECORD_FIELDS = {"OBJECTSOURCE:": "source", "OBJECT_X:": "x", "OBJECT_Y:": "y", "OBJECTLAYER:": "layer",
                       "OBJECT_W:": "w", "OBJECT_H:": "h"};
// Record keys without a field of their own in Tiled: object properties.
const RECORD_PROPERTIES = ["FULLSCREEN:"];
const LAYOUT = "layout";              // the map property with the file's remaining lines
const GRID = 64;                      // the demo's grid; Tiled's grid only helps placing, the file has none
const TILESET = "data/tiled/velmoor.tsx";  // the palette, below the folder that holds data/ini/ini.ini
const SAFE = 9007199254740991;        // the largest integer Tiled's numbers hold exactly

class WorldError extends Error {}

function fail(message) {
    throw new WorldError(message);
}

let tables = null;

// The engine's head and body keys with their value kinds, read once.
function keys() {
    if (tables) return tables;
    if (!File.exists(KEYS_FILE))
        fail(KEYS_FILE + " is missing; write it with `python3 -m tools.tiled keys` in the Velmoor sources");
    const file = new TextFile(KEYS_FILE, TextFile.ReadOnly);
    const json = JSON.parse(file.readAll());
    file.close();
    const head = new Map(json.world_head), body = new Map(json.world_body);
    const named = [WORLD_START, MAP_OBJECTS].filter(k => !head.has(k))
        .concat([NEXTELEMENT].concat(Object.keys(RECORD_FIELDS), RECORD_PROPERTIES).filter(k => !body.has(k)));
    if (named.length)
        fail("the engine's world keys no longer hold " + named.join(", ") + "; this extension needs updating");
    const recordKeys = new Set([NEXTELEMENT].concat(Object.keys(RECORD_FIELDS), RECORD_PROPERTIES));
    tables = {
        head: head,
        body: body,
        // Head keys whose values are map properties (the record count is written anew).
        headValues: [...head.keys()].filter(k => head.get(k) !== "none" && k !== MAP_OBJECTS),
        // Body keys of the world as a whole, in the engine's order.
        worldValues: [...body.keys()].filter(k => body.get(k) !== "none" && !recordKeys.has(k)),
        recordKeys: recordKeys,
    };
    return tables;
}

// --- bytes and lines -----------------------------------------------------------------------------------------

function decodeUtf8(bytes, fileName) {
    const chars = [];
    let text = "";
    for (let i = 0; i < bytes.length;) {
        const b = bytes[i];
        let code, extra;
        if (b < 0x80) { code = b; extra = 0; }
        else if (b >= 0xc2 && b < 0xe0) { code = b & 0x1f; extra = 1; }
        else if (b >= 0xe0 && b < 0xf0) { code = b & 0x0f; extra = 2; }
        else if (b >= 0xf0 && b < 0xf5) { code = b & 0x07; extra = 3; }
        else fail(fileName + ": byte " + i + " is not UTF-8 text");
        if (extra && i + extra >= bytes.length) fail(fileName + ": the file ends inside a UTF-8 character");
        for (let k = 1; k <= extra; ++k) {
            const c = bytes[i + k];
            if ((c & 0xc0) !== 0x80) fail(fileName + ": byte " + (i + k) + " is not UTF-8 text");
            code = (code << 6) | (c & 0x3f);
        }
        if ((extra === 2 && (code < 0x800 || (code >= 0xd800 && code < 0xe000))) || (extra === 3 && (code < 0x10000 || code > 0x10ffff)))
            fail(fileName + ": byte " + i + " is not UTF-8 text");
        chars.push(String.fromCodePoint(code));
        i += extra + 1;
        if (chars.length >= 8192) { text += chars.join(""); chars.length = 0; }
    }
    return text + chars.join("");
}

function encodeUtf8(text) {
    const out = new Uint8Array(text.length * 3);
    let n = 0;
    for (const ch of text) {
        const code = ch.codePointAt(0);
        if (code < 0x80) out[n++] = code;
        else if (code < 0x800) { out[n++] = 0xc0 | (code >> 6); out[n++] = 0x80 | (code & 0x3f); }
        else if (code < 0x10000) { out[n++] = 0xe0 | (code >> 12); out[n++] = 0x80 | ((code >> 6) & 0x3f); out[n++] = 0x80 | (code & 0x3f); }
        else { out[n++] = 0xf0 | (code >> 18); out[n++] = 0x80 | ((code >> 12) & 0x3f); out[n++] = 0x80 | ((code >> 6) & 0x3f); out[n++] = 0x80 | (code & 0x3f); }
    }
    return out.slice(0, n);
}

// Lines as the engine reads them: a line ends at CR LF, LF or CR; a final line end adds no empty line.
function fileLines(fileName) {
    const file = new BinaryFile(fileName, BinaryFile.ReadOnly);
    const bytes = new Uint8Array(file.readAll());
    file.close();
    const lines = decodeUtf8(bytes, fileName).split(/\r\n|\n|\r/);
    if (lines[lines.length - 1] === "") lines.pop();
    return lines;
}

// An integer value line as the engine reads record numbers: blanks, a sign, then decimal digits, "$" and
// hexadecimal or "%" and binary digits, up to the first other character; no digits give 0.
function integerValue(text, where) {
    let i = 0;
    while (i < text.length && (text[i] === " " || text[i] === "\t")) ++i;
    let sign = 1;
    if (text[i] === "+" || text[i] === "-") { if (text[i] === "-") sign = -1; ++i; }
    let base = 10;
    if (text[i] === "$") { base = 16; ++i; } else if (text[i] === "%") { base = 2; ++i; }
    let value = 0;
    for (; i < text.length; ++i) {
        const digit = parseInt(text[i], 16);
        if (isNaN(digit) || digit >= base) break;
        value = value * base + digit;
        if (value > SAFE) fail(where + ": the number " + text + " is too large to place in Tiled");
    }
    return sign * value || 0;
}

// --- the palette ---------------------------------------------------------------------------------------------

function folderOf(path) {
    return path.replace(/[\\/][^\\/]*$/, "");
}

// The folder the engine runs in for this world: the nearest one above that holds data/ini/ini.ini. A relative
// file name (from the command line) climbs on through "." and "..".
function workingDir(fileName) {
    const absolute = /^[\\/]/.test(fileName);
    let dir = /[\\/]/.test(fileName) ? folderOf(fileName) : ".";
    for (let n = 0; n < 64; ++n) {
        if (File.exists(dir + "/data/ini/ini.ini")) return dir;
        if (absolute) {
            if (dir === "") break;  // the root has been looked at
            dir = folderOf(dir);
        } else {
            dir = /[\\/]/.test(dir) && !/(^|[\\/])\.\.?$/.test(dir) ? folderOf(dir) : dir + "/..";
        }
    }
    return null;
}

// A new map that refers to the palette as an external tileset when there is one. Tiled's scripts cannot load an
// external tileset by itself, so a tiny map naming it is read and removed again; where its folder cannot be
// written to, the palette is embedded instead.
function mapWithPalette(fileName) {
    const dir = workingDir(fileName);
    const palette = dir ? dir + "/" + TILESET : null;
    if (!palette || !File.exists(palette)) return new TileMap();
    const stub = folderOf(palette) + "/.velmoor-open-" + Math.floor(Math.random() * 1e12) + ".tmx";
    const name = palette.substring(folderOf(palette).length + 1);
    let map = null;
    try {
        const file = new TextFile(stub, TextFile.WriteOnly);
        file.write('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" renderorder="right-down" ' +
                   'width="1" height="1" tilewidth="' + GRID + '" tileheight="' + GRID + '" infinite="0" nextlayerid="1" nextobjectid="1">\n' +
                   ' <tileset firstgid="1" source="' + name + '"/>\n</map>\n');
        file.commit();
        map = tiled.mapFormat("tmx").read(stub);
    } catch (e) {
        map = null;
    } finally {
        if (File.exists(stub)) File.remove(stub);
    }
    if (map && map.tilesets.length === 1) return map;
    map = new TileMap();
    map.addTileset(tiled.tilesetFormat("tsx").read(palette));
    return map;
}

// --- reading ---------------------------------------------------------------------------------------------------

// The world file as the engine reads it: layout lines, the values of each world key and the records.
function readWorld(fileName) {
    const k = keys();
    const lines = fileLines(fileName);
    const world = {layout: [], values: new Map(), records: []};
    const value = (key, text) => {
        if (!world.values.has(key)) world.values.set(key, []);
        world.values.get(key).push(text);
    };
    let i = 0, started = false;
    // The head: a line counts without its trailing spaces; other lines are free text kept in the layout.
    while (i < lines.length) {
        const line = lines[i++];
        const key = line.replace(/ +$/, "");
        world.layout.push(line);
        if (key === WORLD_START) { started = true; break; }
        const kind = k.head.get(key);
        if (kind === undefined || kind === "none") continue;
        const text = i < lines.length ? lines[i++] : "";
        if (key !== MAP_OBJECTS) value(key, text);
    }
    // The body: lines are keys as read. Free lines before the first record keep their place; those among the
    // records, and record keys before the first record, do nothing in the engine and are left out.
    let record = null;
    while (started && i < lines.length) {
        const line = lines[i++];
        const kind = k.body.get(line);
        if (kind === undefined) {
            if (!record) world.layout.push(line);
            continue;
        }
        if (line === NEXTELEMENT) {
            if (!record) world.layout.push(NEXTELEMENT);
            record = {source: null, x: 0, y: 0, layer: 0, w: 64, h: 64, properties: new Map(), line: i};
            world.records.push(record);
            continue;
        }
        if (kind === "none") {
            world.layout.push(line);
            continue;
        }
        const text = i < lines.length ? lines[i++] : "";
        const where = fileName + " line " + i;
        if (line in RECORD_FIELDS) {
            if (!record) continue;
            const field = RECORD_FIELDS[line];
            if (field === "source") record.source = text;
            else if (field === "layer") record.layer = ((integerValue(text, where) % 256 + 256 + 128) % 256) - 128;
            else record[field] = integerValue(text, where);
        } else if (k.recordKeys.has(line)) {
            if (!record) continue;
            if (!record.properties.has(line)) record.properties.set(line, []);
            record.properties.get(line).push(text);
        } else {
            world.layout.push(line);
            value(line, text);
        }
    }
    return world;
}

function readMap(fileName) {
    const world = readWorld(fileName);
    const map = mapWithPalette(fileName);
    map.orientation = TileMap.Orthogonal;
    map.renderOrder = TileMap.RightDown;
    map.tileWidth = GRID;
    map.tileHeight = GRID;
    let right = 1, bottom = 1;
    for (const r of world.records) {
        right = Math.max(right, Math.ceil((r.x + Math.max(r.w, 0)) / GRID));
        bottom = Math.max(bottom, Math.ceil((r.y + Math.max(r.h, 0)) / GRID));
    }
    map.width = right;
    map.height = bottom;
    // Several values of one key (it stood several times in the file) are one line each.
    for (const [key, values] of world.values) map.setProperty(key, values.join("\n"));
    map.setProperty(LAYOUT, world.layout.join("\n"));

    const tiles = new Map();
    for (const tileset of map.tilesets)
        for (const tile of tileset.tiles)
            if (tile.type && !tiles.has(tile.type)) tiles.set(tile.type, tile);
    const groups = new Map();
    for (const r of world.records) {
        if (!groups.has(r.layer)) {
            const group = new ObjectGroup(String(r.layer));
            group.drawOrder = ObjectGroup.IndexOrder;  // the engine draws a layer in list order
            groups.set(r.layer, group);
        }
        const o = new MapObject();
        const tile = r.source !== null ? tiles.get(r.source) : undefined;
        if (tile) {
            o.tile = tile;
            o.x = r.x;
            o.y = r.y + r.h;  // a tile object stands on its bottom-left corner
        } else {
            o.x = r.x;
            o.y = r.y;
        }
        o.width = r.w;
        o.height = r.h;
        if (r.source !== null) o.type = r.source;
        for (const [key, values] of r.properties) o.setProperty(key, values.join("\n"));
        groups.get(r.layer).addObject(o);
    }
    for (const layer of [...groups.keys()].sort((a, b) => a - b)) map.addLayer(groups.get(layer));
    return map;
}

// --- writing ---------------------------------------------------------------------------------------------------

// The lines of a property value; numbers are written as Tiled shows them.
function propertyLines(value, what) {
    if (typeof value === "number") return [String(value)];
    if (typeof value !== "string") fail(what + " must be text or a number");
    if (value.indexOf("\r") >= 0) fail(what + " holds a carriage return; write one value per line");
    return value.split("\n");
}

// The OBJECTLAYER: value a Tiled layer's name starts with.
function layerValue(layer) {
    const m = /^\s*([+-]?\d+)(\s|$)/.exec(layer.name);
    const value = m ? parseInt(m[1], 10) : NaN;
    if (!(value >= -128 && value <= 127))
        fail('layer "' + layer.name + '": its name must begin with its OBJECTLAYER: value, -128 to 127 (for example "10 objects")');
    return value;
}

const SHAPES = ["rectangle", "polygon", "polyline", "ellipse", "text", "point"];

function objectRecord(o, value, ox, oy, layerName, k) {
    const where = 'object ' + o.id + ' of layer "' + layerName + '"';
    if (o.shape !== MapObject.Rectangle)
        fail(where + " is a " + (SHAPES[o.shape] || "shape") + ": only rectangles and tiles become world objects");
    if (o.rotation) fail(where + " is rotated: the engine places objects unrotated");
    if (o.tile && (o.tileFlippedHorizontally || o.tileFlippedVertically)) fail(where + " is flipped: the engine draws pictures unflipped");
    const source = o.type || (o.tile ? o.tile.type : "");
    if (/[\r\n]/.test(source)) fail(where + ": its class holds a line break");
    const record = {source: source || null, x: Math.round(o.x + ox), y: Math.round((o.tile ? o.y - o.height : o.y) + oy),
                    layer: value, w: Math.round(o.width), h: Math.round(o.height), properties: new Map()};
    const properties = o.properties();
    for (const name of Object.keys(properties)) {
        if (!k.recordKeys.has(name) || name === NEXTELEMENT || name in RECORD_FIELDS)
            fail(where + ': its property "' + name + '" is no key of a world record (record keys without a field of ' +
                 "their own: " + RECORD_PROPERTIES.join(", ") + ")");
        record.properties.set(name, propertyLines(properties[name], where + ': property "' + name + '"'));
    }
    return record;
}

// The cells of a tile layer in the map's render order, so that overlapping pictures stack as Tiled draws them.
function cells(map, layer) {
    let x0 = 0, y0 = 0, w = layer.width, h = layer.height;
    if (map.infinite) {
        const r = layer.region().boundingRect;
        x0 = r.x; y0 = r.y; w = r.width; h = r.height;
    }
    const order = map.renderOrder;
    const leftward = order === TileMap.LeftDown || order === TileMap.LeftUp;
    const upward = order === TileMap.RightUp || order === TileMap.LeftUp;
    const out = [];
    for (let j = 0; j < h; ++j)
        for (let i = 0; i < w; ++i)
            out.push([x0 + (leftward ? w - 1 - i : i), y0 + (upward ? h - 1 - j : j)]);
    return out;
}

// The tile offset that every tileset of the map shares, or null when they differ. Tiled 1.8.2's scripts answer
// a tile's tileset with null now and then once a few hundred tiles have been asked for, so the tileset is asked
// only when the offsets differ.
function sharedTileOffset(map) {
    let shared = null;
    for (const tileset of map.tilesets) {
        if (!tileset) return null;
        const o = tileset.tileOffset;
        if (shared && (shared.x !== o.x || shared.y !== o.y)) return null;
        shared = {x: o.x, y: o.y};
    }
    return shared;
}

function tileRecords(map, layer, value, ox, oy) {
    const records = [];
    const shared = sharedTileOffset(map);
    for (const [cx, cy] of cells(map, layer)) {
        const tile = layer.tileAt(cx, cy);
        if (!tile) continue;
        const where = 'the tile at cell ' + cx + ", " + cy + ' of layer "' + layer.name + '"';
        const cell = layer.cellAt(cx, cy);
        if (cell.flippedHorizontally || cell.flippedVertically || cell.flippedAntiDiagonally)
            fail(where + " is flipped or turned: the engine draws pictures unflipped");
        if (!tile.type)
            fail(where + ": tile " + tile.id + " has no class; give it the name of its definition file");
        // Where Tiled draws the picture: its bottom-left corner on the cell's, moved by the tileset's offset.
        const tileset = shared ? null : tile.tileset;
        if (!shared && !tileset) fail(where + ": Tiled does not say which tileset its tile belongs to; try again");
        const offset = shared || tileset.tileOffset;
        records.push({source: tile.type, x: Math.round(ox + cx * map.tileWidth + offset.x),
                      y: Math.round(oy + (cy + 1) * map.tileHeight - tile.height + offset.y),
                      layer: value, w: tile.width, h: tile.height, properties: new Map()});
    }
    return records;
}

// Every record the map's layers draw, bottom layer first; group layers pass their offset on.
function collect(map, container, ox, oy, records, k) {
    for (let i = 0; i < container.layerCount; ++i) {
        const layer = container.layerAt(i);
        const x = ox + layer.offset.x, y = oy + layer.offset.y;
        if (layer.isGroupLayer) {
            collect(map, layer, x, y, records, k);
        } else if (layer.isObjectLayer) {
            const value = layerValue(layer);
            let objects = layer.objects;
            // A top-down layer draws its objects by their y in Tiled, ties in list order: so does the game then.
            if (layer.drawOrder === ObjectGroup.TopDownOrder)
                objects = objects.map((o, n) => [o, n]).sort((a, b) => a[0].y - b[0].y || a[1] - b[1]).map(p => p[0]);
            for (const o of objects) records.push(objectRecord(o, value, x, y, layer.name, k));
        } else if (layer.isTileLayer) {
            const value = layerValue(layer);
            for (const r of tileRecords(map, layer, value, x, y)) records.push(r);
        } else {
            fail('layer "' + layer.name + '" is an image layer: place the picture as an object of its definition instead');
        }
    }
}

// The lines of the layout for a map made in Tiled, which has none: the engine writer's order of keys.
function newLayout(k) {
    return ["Velmoor world drawn in Tiled", MAP_OBJECTS + " "].concat(k.headValues, [WORLD_START], k.worldValues, [NEXTELEMENT]);
}

function worldText(map) {
    const k = keys();
    if (map.orientation !== TileMap.Orthogonal) fail("only orthogonal maps become worlds: the engine places objects on a plain grid");
    const properties = map.properties();
    const values = new Map();
    let layout = null;
    for (const name of Object.keys(properties)) {
        const what = 'map property "' + name + '"';
        if (name === LAYOUT) layout = propertyLines(properties[name], what);
        else if (k.headValues.indexOf(name) >= 0 || k.worldValues.indexOf(name) >= 0) values.set(name, propertyLines(properties[name], what));
        else if (name === MAP_OBJECTS) fail(what + ": the records are counted when the world is saved; remove the property");
        else fail(what + " is no key of a world file (its keys: " + k.headValues.concat(k.worldValues).join(", ") + ")");
    }
    if (!layout) layout = newLayout(k);

    const records = [];
    collect(map, map, 0, 0, records, k);
    // Records stand in the order of their layers, as the engine's own writer sorts them; stable within a layer.
    const ordered = records.map((r, n) => [r, n]).sort((a, b) => a[0].layer - b[0].layer || a[1] - b[1]).map(p => p[0]);

    // Where each key last stands in the layout: further values of a key follow its last place.
    const last = new Map();
    let inHead = true;
    layout.forEach((line, n) => {
        const key = inHead ? line.replace(/ +$/, "") : line;
        if (inHead && key === WORLD_START) inHead = false;
        else if (values.has(key)) last.set(key, n);
    });
    const out = [];
    const pair = (key, value) => { out.push(key); out.push(value); };
    const emit = (line, key, n) => {
        const rest = values.get(key);
        if (!rest || !rest.length) return;  // the property was removed: so is its key
        out.push(line);
        out.push(rest.shift());
        if (last.get(key) === n) while (rest.length) pair(key, rest.shift());
    };
    const unplaced = list => { for (const key of list) if (values.has(key) && !last.has(key)) for (const v of values.get(key).splice(0)) pair(key, v); };
    const recordLines = () => {
        for (const r of ordered) {
            out.push(NEXTELEMENT);
            if (r.source !== null) pair("OBJECTSOURCE:", r.source);
            pair("OBJECT_X:", String(r.x));
            pair("OBJECT_Y:", String(r.y));
            pair("OBJECTLAYER:", String(r.layer));
            pair("OBJECT_W:", String(r.w));
            pair("OBJECT_H:", String(r.h));
            for (const key of RECORD_PROPERTIES)
                if (r.properties.has(key)) for (const v of r.properties.get(key)) pair(key, v);
        }
    };

    let part = "head", recordsDone = false;
    layout.forEach((line, n) => {
        if (part === "head") {
            const key = line.replace(/ +$/, "");
            if (key === WORLD_START) {
                unplaced(k.headValues);
                out.push(line);
                part = "body";
                return;
            }
            const kind = k.head.get(key);
            if (kind === undefined || kind === "none") out.push(line);
            else if (key === MAP_OBJECTS) pair(line, String(ordered.length));
            else emit(line, key, n);
            return;
        }
        if (line === NEXTELEMENT) {
            if (recordsDone) return;
            unplaced(k.worldValues);
            recordLines();
            recordsDone = true;
            return;
        }
        const kind = k.body.get(line);
        if (kind === undefined || kind === "none") out.push(line);
        else if (!k.recordKeys.has(line)) emit(line, line, n);
    });
    if (part === "head") {
        unplaced(k.headValues);
        const bodyValues = k.worldValues.some(key => values.has(key) && values.get(key).length);
        if (!ordered.length && !bodyValues) return out;  // a head alone, as it was read
        out.push(WORLD_START);
    }
    if (!recordsDone) {
        unplaced(k.worldValues);
        recordLines();
    }
    return out;
}

function writeMap(map, fileName) {
    try {
        const lines = worldText(map);
        const bytes = encodeUtf8(lines.map(l => l + "\r\n").join(""));
        const file = new BinaryFile(fileName, BinaryFile.WriteOnly);
        file.write(bytes.buffer);
        file.commit();
        return "";
    } catch (e) {
        const message = e instanceof WorldError ? e.message : String(e);
        // The command line shows only what is printed; the editor shows the returned text.
        console.error("velmoor: " + fileName + ": " + message);
        return message;
    }
}

tiled.registerMapFormat("velmoor", {
    name: "Velmoor world",
    extension: "worldmap",
    read: readMap,
    write: writeMap,
});
})();
