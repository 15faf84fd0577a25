#!/usr/bin/env python3
"""Writes a random catalogue and roster for comparing two builds' logs.

    bench/random_catalogue.py SEED FOLDER

FOLDER gets Skills.xml (UTF-8) and chara.txt (Shift_JIS): 3 to 14 skills
with random levels, costs, speeds (on and off the speed levels), uses,
maintenance, guards, cure, damage, buff and debuff keys, specials with
options, acquisition and alchemy; two characters owning some of them. The
same SEED always gives the same files.
"""
import os
import random
import sys

ELEMENTS = "剣火水地風白"
SPECIALS = ["雨", "増幅", "デス", "連鎖", "噴火", "帰化", "陥穽", "税", ""]
SHORTNAMES = "炎税爆召斬解錬拳早鏡盾毒雨帰穽祈疾旋撹噂介捨快岩"


def skill(r, index, shortname, names):
    x = ["<skill>", f"<level>{r.choice([0, 0, 1, 1, 2])}</level>",
         f"<shortname>{shortname}</shortname>", f"<name>技{index}{shortname}</name>"]
    for _ in range(r.choice([1, 1, 2])):
        x.append("<cost>" + "".join(r.choice(ELEMENTS) for _ in range(2)) + "</cost>")
    x.append(f"<speed>{r.choice([r.randrange(-40, 65, 5), r.randint(-50, 70)])}</speed>")
    x.append(f"<maxuse>{r.randint(1, 4) if r.random() < .3 else 99}</maxuse>")
    if r.random() < .3:
        x.append(f"<limited>{r.randint(1, 5)}</limited>")
    if r.random() < .3:
        x.append("<breflect>1</breflect>")
    if r.random() < .25:
        x.append("<keep>1</keep>")
    if r.random() < .2:
        x.append(f"<protection>{r.choice(ELEMENTS)}</protection>")
    if r.random() < .2:
        x.append(f"<prevent>{r.randint(0, 100)}</prevent>")
    if r.random() < .3:
        x.append(f"<cure>{r.randint(0, 30)}</cure>")
    if r.random() < .7:
        x.append(f"<damage>{r.randint(0, 40)}</damage>")
    if r.random() < .3:
        x.append("<buff>" + "".join(r.choice("早快鏡噂") for _ in range(r.randint(1, 4))) + "</buff>")
    if r.random() < .3:
        x.append("<debuff>" + "".join(r.choice("惑解撹毒") for _ in range(r.randint(1, 6)))
                 + "</debuff>")
    special = r.choice(SPECIALS)
    if special:
        x.append(f"<special>{special}</special>")
        for _ in range(r.randint(0, 3)):
            x.append(f"<option>{r.randint(0, 60)}</option>")
        if r.random() < .7:
            x.append(f"<option_element>{r.choice(ELEMENTS)}</option_element>")
    if r.random() < .15:
        x.append("<getskill>" + "".join(r.choice(names) for _ in range(r.randint(1, 3)))
                 + "</getskill>")
    if r.random() < .15:
        x.append("<alchemy>" + "".join(r.choice(ELEMENTS) for _ in range(r.randint(1, 3)))
                 + "</alchemy>")
    x.append("</skill>")
    return x


def main():
    r = random.Random(int(sys.argv[1]))
    folder = sys.argv[2]
    names = r.sample(SHORTNAMES, r.randint(3, 14))
    xml = ['<?xml version="1.0" encoding="UTF-8"?>', "<skills>"]
    for index, shortname in enumerate(names):
        xml += skill(r, index, shortname, names)
    xml.append("</skills>")
    with open(os.path.join(folder, "Skills.xml"), "w", encoding="utf-8") as out:
        out.write("\n".join(xml))
    lines = ["2"]
    for side in range(2):
        owned = "".join(r.choice(names) for _ in range(r.randint(1, 8)))
        lines.append(f"{r.randint(20, 200)} {r.randint(1, 6)} {r.randint(1, 9)} {owned} 人{side}")
    with open(os.path.join(folder, "chara.txt"), "wb") as out:
        out.write(("\n".join(lines) + "\n").encode("shift_jis"))


if __name__ == "__main__":
    main()
