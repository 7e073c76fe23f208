#!/usr/bin/env python3
"""Lays out the page's assets for its two downloads from a native build's assets folder: OUT/first
(packed into index.data, all the first screens load) and OUT/later (packed here into later.data
and later.js, fetched after the first frame), as the native inkvale_web_split tool says. Sounds
go in as Ogg Vorbis (oggenc), which the page decodes as it plays; pictures as they are.

    pack.py --assets DIR --split FILE --out OUT

Only what changed is copied or encoded again; OUT/first.stamp changes whenever OUT/first does,
so the page is linked again. Standard library, oggenc and emscripten's file_packager.
"""
import argparse
import os
import shutil
import subprocess
import sys

OGG_QUALITY = "3"  # oggenc's scale: about 80 kbit/s for the game's mono clips
SKIP = {"contact-sheet.png"}  # the reviewers' sheet, never loaded by the game
PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def read_split(path):
    later, first = [], set()
    with open(path) as f:
        for line in f:
            kind, _, name = line.strip().partition(" ")
            if kind == "later" and name:
                later.append(name.rstrip("/") + "/")
            elif kind == "first" and name:
                first.add(name)
            elif line.strip():
                sys.exit(f"pack: {path}: a line neither 'later FOLDER' nor 'first NAME': {line!r}")
    return later, first


def fresh(target, source):
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--assets", required=True)
    p.add_argument("--split", required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    a.out = os.path.abspath(a.out)
    later_folders, first_names = read_split(a.split)
    if not os.path.isdir(a.assets):
        sys.exit(f"pack: no assets folder at {a.assets}")
    made = {"first": set(), "later": set()}
    changed = {"first": False, "later": False}
    for root, _, files in os.walk(a.assets):
        for name in sorted(files):
            if name in SKIP:
                continue
            source = os.path.join(root, name)
            rel = os.path.relpath(source, a.assets).replace(os.sep, "/")
            stem, ext = os.path.splitext(rel)
            part = "later" if any(rel.startswith(f) for f in later_folders) and \
                stem not in first_names else "first"
            if ext == ".wav":
                rel = stem + ".ogg"
            target = os.path.join(a.out, part, rel)
            made[part].add(rel)
            if fresh(target, source):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if ext == ".wav":
                subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "--discard-comments", "-o",
                                target + ".tmp", source], check=True)
                os.replace(target + ".tmp", target)
            else:
                shutil.copy2(source, target)
            changed[part] = True
    for part in made:  # what the assets no longer have goes from the packages too
        top = os.path.join(a.out, part)
        for root, _, files in os.walk(top):
            for name in files:
                rel = os.path.relpath(os.path.join(root, name), top).replace(os.sep, "/")
                if rel not in made[part]:
                    os.remove(os.path.join(root, name))
                    changed[part] = True
    stamp = os.path.join(a.out, "first.stamp")
    if changed["first"] or not os.path.exists(stamp):
        with open(stamp, "w") as f:
            f.write(f"{len(made['first'])} files\n")
    later_data = os.path.join(a.out, "later.data")
    if changed["later"] or not os.path.exists(later_data):
        subprocess.run([sys.executable, PACKAGER, "later.data",
                        "--preload", os.path.join(a.out, "later") + "@/assets",
                        "--js-output=later.js"], cwd=a.out, check=True, stdout=subprocess.DEVNULL)
    print(f"pack: {len(made['first'])} files first, {len(made['later'])} after the first frame")


if __name__ == "__main__":
    sys.exit(main())
