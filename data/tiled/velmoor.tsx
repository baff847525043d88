<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="velmoor" tilewidth="1280" tileheight="720" tilecount="144" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <properties>
  <property name="next tile id" type="int" value="150"/>
 </properties>
 <tile id="0" type="axe.def">
  <image width="32" height="32" source="../gfx/axe.png"/>
 </tile>
 <tile id="1" type="barrel.def">
  <image width="64" height="64" source="../gfx/barrel.png"/>
 </tile>
 <tile id="2" type="bedrock.def">
  <image width="64" height="64" source="../gfx/bedrock.png"/>
 </tile>
 <tile id="4" type="brazier.def">
  <image width="64" height="64" source="../gfx/brazier.png"/>
 </tile>
 <tile id="5" type="bush.def">
  <image width="64" height="64" source="../gfx/bush.png"/>
 </tile>
 <tile id="6" type="campfire.def">
  <image width="64" height="64" source="../gfx/anim/#CAMPFIRE/DEFAULT/0.png"/>
 </tile>
 <tile id="7" type="chest_attack.def">
  <image width="64" height="64" source="../gfx/chest_attack.png"/>
 </tile>
 <tile id="8" type="chest_attack_key.def">
  <image width="64" height="64" source="../gfx/chest_attack.png"/>
 </tile>
 <tile id="9" type="chest_health.def">
  <image width="64" height="64" source="../gfx/chest_health.png"/>
 </tile>
 <tile id="10" type="chest_shield.def">
  <image width="64" height="64" source="../gfx/chest_shield.png"/>
 </tile>
 <tile id="11" type="cobweb.def">
  <image width="64" height="64" source="../gfx/cobweb.png"/>
 </tile>
 <tile id="12" type="cockroach.def">
  <image width="64" height="64" source="../gfx/cockroach.png"/>
 </tile>
 <tile id="13" type="coin.def">
  <image width="32" height="32" source="../gfx/coin.png"/>
 </tile>
 <tile id="15" type="crate_attack.def">
  <image width="64" height="64" source="../gfx/crate_attack.png"/>
 </tile>
 <tile id="16" type="crate_health.def">
  <image width="64" height="64" source="../gfx/crate_health.png"/>
 </tile>
 <tile id="17" type="crate_shield.def">
  <image width="64" height="64" source="../gfx/crate_shield.png"/>
 </tile>
 <tile id="18" type="crystal.def">
  <image width="32" height="32" source="../gfx/crystal.png"/>
 </tile>
 <tile id="19" type="door_shut.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="20" type="doorway_0.def">
  <image width="64" height="64" source="../gfx/doorway.png"/>
 </tile>
 <tile id="21" type="doorway_1.def">
  <image width="64" height="64" source="../gfx/doorway_back.png"/>
 </tile>
 <tile id="22" type="dungeon_banner.def">
  <image width="1280" height="720" source="../gfx/dungeon_banner.png"/>
 </tile>
 <tile id="23" type="dungeon_floor.def">
  <image width="64" height="64" source="../gfx/dungeon_floor.png"/>
 </tile>
 <tile id="24" type="dungeon_wall.def">
  <image width="64" height="64" source="../gfx/dungeon_wall.png"/>
 </tile>
 <tile id="25" type="dungeon_wall_block.def">
  <image width="64" height="64" source="../gfx/dungeon_wall.png"/>
 </tile>
 <tile id="26" type="end_screen.def">
  <image width="1280" height="720" source="../gfx/end_screen.png"/>
 </tile>
 <tile id="27" type="evil_crate.def">
  <image width="64" height="64" source="../gfx/evil_crate.png"/>
 </tile>
 <tile id="28" type="flame.def">
  <image width="32" height="32" source="../gfx/flame.png"/>
 </tile>
 <tile id="29" type="floor_planks.def">
  <image width="64" height="64" source="../gfx/floor_planks.png"/>
 </tile>
 <tile id="30" type="flowers_0.def">
  <image width="64" height="64" source="../gfx/flowers_0.png"/>
 </tile>
 <tile id="31" type="flowers_1.def">
  <image width="64" height="64" source="../gfx/flowers_1.png"/>
 </tile>
 <tile id="32" type="gem.def">
  <image width="32" height="32" source="../gfx/gem.png"/>
 </tile>
 <tile id="33" type="grass_0.def">
  <image width="64" height="64" source="../gfx/grass_0.png"/>
 </tile>
 <tile id="34" type="grass_1.def">
  <image width="64" height="64" source="../gfx/grass_1.png"/>
 </tile>
 <tile id="35" type="grass_2.def">
  <image width="64" height="64" source="../gfx/grass_2.png"/>
 </tile>
 <tile id="36" type="heal_herb.def">
  <image width="32" height="32" source="../gfx/heal_herb.png"/>
 </tile>
 <tile id="37" type="heal_potion.def">
  <image width="32" height="32" source="../gfx/heal_potion.png"/>
 </tile>
 <tile id="38" type="hole.def">
  <image width="64" height="64" source="../gfx/hole.png"/>
 </tile>
 <tile id="40" type="house_attack.def">
  <image width="192" height="192" source="../gfx/house_attack.png"/>
 </tile>
 <tile id="41" type="house_def.def">
  <image width="192" height="192" source="../gfx/house_def.png"/>
 </tile>
 <tile id="42" type="house_door_1.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="43" type="house_door_2.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="44" type="house_door_3.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="45" type="house_door_4.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="46" type="house_health.def">
  <image width="192" height="192" source="../gfx/house_health.png"/>
 </tile>
 <tile id="47" type="house_shield.def">
  <image width="192" height="192" source="../gfx/house_shield.png"/>
 </tile>
 <tile id="48" type="iron_gate.def">
  <image width="64" height="64" source="../gfx/iron_gate.png"/>
 </tile>
 <tile id="49" type="lever.def">
  <image width="64" height="64" source="../gfx/lever.png"/>
 </tile>
 <tile id="50" type="lever_pulled.def">
  <image width="64" height="64" source="../gfx/lever_pulled.png"/>
 </tile>
 <tile id="51" type="lily_pads.def">
  <image width="64" height="64" source="../gfx/lily_pads.png"/>
 </tile>
 <tile id="52" type="loot_switch.def">
  <image width="64" height="64" source="../gfx/loot_switch.png"/>
 </tile>
 <tile id="53" type="meadow.def">
  <image width="256" height="256" source="../gfx/meadow.png"/>
 </tile>
 <tile id="54" type="meadow_banner.def">
  <image width="1280" height="720" source="../gfx/meadow_banner.png"/>
 </tile>
 <tile id="55" type="mist.def">
  <image width="96" height="64" source="../gfx/mist.png"/>
 </tile>
 <tile id="56" type="moor_banner.def">
  <image width="1280" height="720" source="../gfx/moor_banner.png"/>
 </tile>
 <tile id="57" type="npc_alder.def">
  <image width="48" height="48" source="../gfx/npc_alder.png"/>
 </tile>
 <tile id="58" type="npc_bram.def">
  <image width="48" height="48" source="../gfx/npc_bram.png"/>
 </tile>
 <tile id="59" type="npc_martha.def">
  <image width="48" height="48" source="../gfx/npc_martha.png"/>
 </tile>
 <tile id="60" type="npc_nessa.def">
  <image width="48" height="48" source="../gfx/npc_nessa.png"/>
 </tile>
 <tile id="61" type="npc_sign.def">
  <image width="48" height="48" source="../gfx/npc_sign.png"/>
 </tile>
 <tile id="62" type="npc_wenna.def">
  <image width="48" height="48" source="../gfx/npc_wenna.png"/>
 </tile>
 <tile id="63" type="options_screen.def">
  <image width="1280" height="720" source="../gfx/options_screen.png"/>
 </tile>
 <tile id="64" type="path.def">
  <image width="80" height="80" source="../gfx/path.png"/>
 </tile>
 <tile id="65" type="player.def">
  <image width="48" height="64" source="../gfx/anim/#PLAYER/DEFAULT/0.png"/>
 </tile>
 <tile id="66" type="power_up_attack.def">
  <image width="64" height="64" source="../gfx/power_up_attack.png"/>
 </tile>
 <tile id="67" type="power_up_health.def">
  <image width="64" height="64" source="../gfx/power_up_health.png"/>
 </tile>
 <tile id="68" type="power_up_shield.def">
  <image width="64" height="64" source="../gfx/power_up_shield.png"/>
 </tile>
 <tile id="69" type="quarter_banner.def">
  <image width="1280" height="720" source="../gfx/quarter_banner.png"/>
 </tile>
 <tile id="70" type="reeds.def">
  <image width="64" height="64" source="../gfx/reeds.png"/>
 </tile>
 <tile id="71" type="rock.def">
  <image width="64" height="64" source="../gfx/rock.png"/>
 </tile>
 <tile id="73" type="rug.def">
  <image width="128" height="64" source="../gfx/rug.png"/>
 </tile>
 <tile id="74" type="save_point.def">
  <image width="64" height="64" source="../gfx/save_point.png"/>
 </tile>
 <tile id="75" type="slime.def">
  <image width="48" height="48" source="../gfx/slime.png"/>
 </tile>
 <tile id="76" type="spider.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER/DEFAULT/0.png"/>
 </tile>
 <tile id="77" type="spider_brood.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER/DEFAULT/0.png"/>
 </tile>
 <tile id="78" type="spider_egg.def">
  <image width="40" height="40" source="../gfx/spider_egg.png"/>
 </tile>
 <tile id="79" type="spider_egg_evil.def">
  <image width="40" height="40" source="../gfx/spider_egg_evil.png"/>
 </tile>
 <tile id="80" type="spider_egg_evil_open.def">
  <image width="40" height="40" source="../gfx/spider_egg_evil_open.png"/>
 </tile>
 <tile id="81" type="spider_egg_open.def">
  <image width="40" height="40" source="../gfx/spider_egg_open.png"/>
 </tile>
 <tile id="82" type="spider_evil.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="83" type="spider_evil_brood.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="84" type="spider_evil_quest.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="85" type="spider_mother.def">
  <image width="64" height="64" source="../gfx/spider_mother.png"/>
 </tile>
 <tile id="86" type="spider_mother_quest.def">
  <image width="64" height="64" source="../gfx/spider_mother.png"/>
 </tile>
 <tile id="87" type="spider_mother_red.def">
  <image width="64" height="64" source="../gfx/spider_mother_red.png"/>
 </tile>
 <tile id="88" type="spider_quest.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER/DEFAULT/0.png"/>
 </tile>
 <tile id="89" type="stairs_down_1.def">
  <image width="64" height="64" source="../gfx/stairs_down.png"/>
 </tile>
 <tile id="90" type="stairs_down_2.def">
  <image width="64" height="64" source="../gfx/stairs_down.png"/>
 </tile>
 <tile id="91" type="stairs_up_0.def">
  <image width="64" height="64" source="../gfx/stairs_up.png"/>
 </tile>
 <tile id="92" type="stone_wall.def">
  <image width="64" height="64" source="../gfx/stone_wall.png"/>
 </tile>
 <tile id="93" type="stop.def">
  <image width="64" height="64" source="../gfx/stop.png"/>
 </tile>
 <tile id="94" type="swamp_attack_banner.def">
  <image width="1280" height="720" source="../gfx/swamp_attack_banner.png"/>
 </tile>
 <tile id="95" type="swamp_banner.def">
  <image width="1280" height="720" source="../gfx/swamp_banner.png"/>
 </tile>
 <tile id="96" type="swamp_door_0.def">
  <image width="64" height="64" source="../gfx/house_door.png"/>
 </tile>
 <tile id="98" type="swamp_gate_4.def">
  <image width="64" height="64" source="../gfx/gate_side.png"/>
 </tile>
 <tile id="99" type="swamp_gate_shut.def">
  <image width="64" height="64" source="../gfx/gate_side.png"/>
 </tile>
 <tile id="100" type="swamp_win_banner.def">
  <image width="1280" height="720" source="../gfx/swamp_win_banner.png"/>
 </tile>
 <tile id="101" type="tall_grass.def">
  <image width="64" height="64" source="../gfx/tall_grass.png"/>
 </tile>
 <tile id="102" type="temple_banner.def">
  <image width="1280" height="720" source="../gfx/temple_banner.png"/>
 </tile>
 <tile id="103" type="temple_door_5.def">
  <image width="64" height="64" source="../gfx/temple_door.png"/>
 </tile>
 <tile id="104" type="temple_floor.def">
  <image width="64" height="64" source="../gfx/temple_floor.png"/>
 </tile>
 <tile id="105" type="title_screen.def">
  <image width="1280" height="720" source="../gfx/title_screen.png"/>
 </tile>
 <tile id="106" type="toadstools.def">
  <image width="48" height="48" source="../gfx/toadstools.png"/>
 </tile>
 <tile id="107" type="town_banner.def">
  <image width="1280" height="720" source="../gfx/town_banner.png"/>
 </tile>
 <tile id="108" type="town_gate_0.def">
  <image width="64" height="64" source="../gfx/town_gate.png"/>
 </tile>
 <tile id="109" type="town_gate_9.def">
  <image width="64" height="64" source="../gfx/town_gate.png"/>
 </tile>
 <tile id="110" type="transporter_down.def">
  <image width="64" height="64" source="../gfx/transporter_down.png"/>
 </tile>
 <tile id="111" type="transporter_left.def">
  <image width="64" height="64" source="../gfx/transporter_left.png"/>
 </tile>
 <tile id="112" type="transporter_right.def">
  <image width="64" height="64" source="../gfx/transporter_right.png"/>
 </tile>
 <tile id="113" type="transporter_up.def">
  <image width="64" height="64" source="../gfx/transporter_up.png"/>
 </tile>
 <tile id="114" type="tree_crown.def">
  <image width="128" height="128" source="../gfx/tree_crown.png"/>
 </tile>
 <tile id="115" type="tree_crown_dark.def">
  <image width="128" height="128" source="../gfx/tree_crown_dark.png"/>
 </tile>
 <tile id="116" type="tree_trunk.def">
  <image width="64" height="64" source="../gfx/tree_trunk.png"/>
 </tile>
 <tile id="117" type="vault_banner.def">
  <image width="1280" height="720" source="../gfx/vault_banner.png"/>
 </tile>
 <tile id="118" type="wall.def">
  <image width="64" height="64" source="../gfx/stone_wall.png"/>
 </tile>
 <tile id="120" type="water.def">
  <image width="80" height="80" source="../gfx/water.png"/>
 </tile>
 <tile id="121" type="waystone_8.def">
  <image width="64" height="64" source="../gfx/waystone.png"/>
 </tile>
 <tile id="122" type="roach_key.def">
  <image width="64" height="64" source="../gfx/roach_key.png"/>
 </tile>
 <tile id="123" type="temple_arch_1.def">
  <image width="64" height="64" source="../gfx/temple_door.png"/>
 </tile>
 <tile id="124" type="temple_chute.def">
  <image width="64" height="64" source="../gfx/rock_chute.png"/>
 </tile>
 <tile id="125" type="temple_gate_east.def">
  <image width="64" height="64" source="../gfx/seal_gate.png"/>
 </tile>
 <tile id="126" type="temple_gate_stairs.def">
  <image width="64" height="64" source="../gfx/seal_gate.png"/>
 </tile>
 <tile id="127" type="temple_gate_west.def">
  <image width="64" height="64" source="../gfx/seal_gate.png"/>
 </tile>
 <tile id="128" type="temple_lever.def">
  <image width="64" height="64" source="../gfx/lever.png"/>
 </tile>
 <tile id="129" type="temple_lever_pulled.def">
  <image width="64" height="64" source="../gfx/lever_pulled.png"/>
 </tile>
 <tile id="130" type="temple_seal_key.def">
  <image width="64" height="64" source="../gfx/seal_key.png"/>
 </tile>
 <tile id="131" type="temple_spider.def">
  <image width="48" height="48" source="../gfx/spider_red.png"/>
 </tile>
 <tile id="132" type="temple_stone.def">
  <image width="56" height="56" source="../gfx/boulder.png"/>
 </tile>
 <tile id="133" type="fire_hall_banner.def">
  <image width="1280" height="720" source="../gfx/fire_hall_banner.png"/>
 </tile>
 <tile id="134" type="roach_banner.def">
  <image width="1280" height="720" source="../gfx/roach_banner.png"/>
 </tile>
 <tile id="135" type="seals_banner.def">
  <image width="1280" height="720" source="../gfx/seals_banner.png"/>
 </tile>
 <tile id="136" type="fen_banner.def">
  <image width="1280" height="720" source="../gfx/fen_banner.png"/>
 </tile>
 <tile id="137" type="npc_sign_1.def">
  <image width="48" height="48" source="../gfx/npc_sign.png"/>
 </tile>
 <tile id="138" type="npc_tamsin.def">
  <image width="48" height="48" source="../gfx/npc_tamsin.png"/>
 </tile>
 <tile id="139" type="spider_cave.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="140" type="spider_fen.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="141" type="spider_meadow.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="142" type="spider_mother_fen.def">
  <image width="64" height="64" source="../gfx/spider_mother.png"/>
 </tile>
 <tile id="143" type="stairs_down_0.def">
  <image width="64" height="64" source="../gfx/stairs_down.png"/>
 </tile>
 <tile id="144" type="stairs_up_3.def">
  <image width="64" height="64" source="../gfx/stairs_up.png"/>
 </tile>
 <tile id="145" type="temple_arch_0.def">
  <image width="64" height="64" source="../gfx/temple_door.png"/>
 </tile>
 <tile id="146" type="temple_egg.def">
  <image width="40" height="40" source="../gfx/spider_egg_evil.png"/>
 </tile>
 <tile id="147" type="temple_egg_open.def">
  <image width="40" height="40" source="../gfx/spider_egg_evil_open.png"/>
 </tile>
 <tile id="148" type="temple_spider_young.def">
  <image width="48" height="48" source="../gfx/anim/#SPIDER_EVIL/DEFAULT/0.png"/>
 </tile>
 <tile id="149" type="brood_banner.def">
  <image width="1280" height="720" source="../gfx/brood_banner.png"/>
 </tile>
</tileset>
