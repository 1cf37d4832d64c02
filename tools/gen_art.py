#!/usr/bin/env python3
"""Procedural pixel art for Deepcave.

Every sprite sheet, UI image and tile set in content/sprites and content/tiles
is drawn by this script from code: no source images are used.  The output is
deterministic (fixed random seeds), so running it twice gives identical files.

    python3 tools/gen_art.py                 # write all PNGs + cave.tsj
    python3 tools/gen_art.py --preview /tmp  # also write 4x previews there

Standard library only: PNGs are written with zlib + struct.  The drawing lives in
tools/art/, one module for each kind of thing drawn.
"""
import json
import os
import random
import sys

from art.canvas import (
    save_png, scaled,
)
from art.enemies import (
    collector_sheet, enemy1_sheet, enemy2_sheet, enemy3_sheet, golem_sheet, keyholder_sheet,
    luminary_attack_sheet, luminary_sheet_full, miniboss_sheet,
)
from art.hazards import (
    clink_sheet, forcefield_sheet, key_sprite, laser_sheet_full, lock_sheet, npc_sheet, orb_sheet,
    particles_sheet, projectiles_sheet_full, radial_field_sheet, scenery_sheet, shadow_sheet,
    smoke_sheet, spikeball_sheet,
)
from art.pickups import (
    brownstatue, checkpoint_sheet, healthbar_sheet, heart_sheet, rock_sheet, shards_sheet,
    stalagmite_sheet,
)
from art.player import (
    player_sheet, swing_sheet,
)
from art.tiles import (
    tileset, tileset_json,
)
from art.ui import (
    ui_attack, ui_blackout, ui_button_sheet, ui_cursor, ui_dropdown_sheet, ui_hints_pad_sheet, ui_hints_sheet,
    ui_joystick_base, ui_joystick_knob, ui_panel, ui_pause, ui_roll, ui_slider_knob,
    ui_slider_track, ui_title, ui_toggle_sheet, ui_transition, white,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILES = os.path.join(ROOT, "content", "tiles")


def build_all():
    random.seed(1234)
    player, _ = player_sheet()
    out = {
        "sprites/player.png": player,
        "sprites/swing.png": swing_sheet(),
        "sprites/heart.png": heart_sheet(),
        "sprites/brownstatue.png": brownstatue(),
        "sprites/statue_shards.png": shards_sheet(),
        "sprites/checkpoint.png": checkpoint_sheet(),
        "sprites/rock.png": rock_sheet(),
        "sprites/stalagmite.png": stalagmite_sheet(),
        "sprites/healthbar.png": healthbar_sheet(),
        "sprites/enemy1.png": enemy1_sheet(),
        "sprites/enemy2.png": enemy2_sheet(),
        "sprites/enemy3.png": enemy3_sheet(),
        "sprites/enemyrock.png": golem_sheet(),
        "sprites/collector.png": collector_sheet(),
        "sprites/miniboss.png": miniboss_sheet(),
        "sprites/luminary.png": luminary_sheet_full(),
        "sprites/projectiles.png": projectiles_sheet_full(),
        "sprites/laser.png": laser_sheet_full(),
        "sprites/spikeball.png": spikeball_sheet(),
        "sprites/forcefield.png": forcefield_sheet(),
        "sprites/key.png": key_sprite(),
        "sprites/lock.png": lock_sheet(),
        "sprites/npc.png": npc_sheet(),
        "sprites/particles.png": particles_sheet(),
        "sprites/ui_button.png": ui_button_sheet(),
        "sprites/ui_panel.png": ui_panel(),
        "sprites/ui_cursor.png": ui_cursor(),
        "sprites/ui_joystick_base.png": ui_joystick_base(),
        "sprites/ui_joystick_knob.png": ui_joystick_knob(),
        "sprites/ui_pause.png": ui_pause(),
        "sprites/ui_attack.png": ui_attack(),
        "sprites/ui_roll.png": ui_roll(),
        "sprites/ui_title.png": ui_title(),
        "sprites/ui_slider_track.png": ui_slider_track(),
        "sprites/ui_slider_knob.png": ui_slider_knob(),
        "sprites/ui_toggle.png": ui_toggle_sheet(),
        "sprites/white.png": white(),
        "sprites/keyholder.png": keyholder_sheet(),
        "sprites/luminary_attack.png": luminary_attack_sheet(),
        "sprites/smoke.png": smoke_sheet(),
        "sprites/forcefield_radial.png": radial_field_sheet(),
        "sprites/orb.png": orb_sheet(),
        "sprites/shadow.png": shadow_sheet(),
        "sprites/scenery.png": scenery_sheet(),
        "sprites/ui_dropdown.png": ui_dropdown_sheet(),
        "sprites/ui_blackout.png": ui_blackout(),
        "sprites/ui_transition.png": ui_transition(),
        "sprites/ui_hints.png": ui_hints_sheet(),
        "sprites/clink.png": clink_sheet(),
        "sprites/ui_hints_pad.png": ui_hints_pad_sheet(),
        "tiles/cave.png": tileset(),
    }
    return out


def main(argv):
    preview = None
    if "--preview" in argv:
        preview = argv[argv.index("--preview") + 1]
    images = build_all()
    for rel, img in images.items():
        save_png(img, os.path.join(ROOT, "content", rel))
        if preview:
            k = 8 if img.w * img.h <= 64 * 64 else 4
            save_png(scaled(img, k, bg=(0x3a, 0x2e, 0x2c)),
                     os.path.join(preview, "preview_" + os.path.basename(rel)))
    with open(os.path.join(TILES, "cave.tsj"), "w") as f:
        json.dump(tileset_json(images["tiles/cave.png"]), f, indent=1)
        f.write("\n")
    print("wrote %d images and cave.tsj" % len(images))


if __name__ == "__main__":
    main(sys.argv[1:])
