#!/usr/bin/env python3
"""Writes the benchmark inputs into bench/fixtures/.

  skills-100.xml    a full catalogue of 100 skills with varied fields (UTF-8)
  chara-100.txt     two characters (Shift_JIS) who between them own 98 of them
  chara-100-short.txt  the same two with 300 hit points: short matches
  runaway/          one maintained skill that acquires itself, owned by both
                    characters: the first turn runs until the engine's bound
                    on selection cycles while the slot lists fill to theirs
  flood/            one skill, not maintained, that acquires itself, with
                    action rights to spare: once the slot lists are full
                    every turn runs to the bound on selection cycles
  tax-storm/        a maintained tax skill that acquires itself until each
                    side holds a thousand of them, beside a plain skill that
                    every one of them then taxes, every cycle of every turn
  reversal-storm/   one skill that reverses the opponent's list 49 times per
                    use and acquires itself 49 times, on characters with
                    2000 rights and 99-byte names
  column-scan/      a thousand two-panel slots on a 1000-row grid: every
                    selection looks at the cost of every slot

The output is deterministic and is kept in the repository; run this again
only to change the inputs:  python3 bench/make_fixtures.py
"""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")

ELEMENTS = "剣火水地風白"
BUFF_KEYS = "早快鏡噂"
DEBUFF_KEYS = "惑解撹毒"

# 100 distinct one-character shortnames, none of them an element name.
SHORTNAMES = (
    "炎氷雷嵐岩光闇刃槍弓盾鎧斧鎚杖剛迅烈轟閃"
    "破砕裂穿貫衝撃波濤渦霧霞雲雪霜露虹星月陽"
    "影夢幻魔聖神竜虎鷹狼熊蛇鶴亀龍獅鳳麟鬼妖"
    "精霊魂心命力技術法陣結界封呪祈願誓約盟絆"
    "守護癒救蘇活生滅殺斬突打蹴投極奥秘伝真覇"
)

NAME_HEADS = ["紅蓮", "蒼天", "迅雷", "大地", "疾風", "白銀", "漆黒", "黄金",
              "翡翠", "深淵", "天空", "烈火", "氷結", "幻影", "千年"]
NAME_TAILS = ["の一撃", "斬り", "の陣", "の守り", "の祈り", "の舞", "の矢",
              "の咆哮", "の結界", "の癒し", "連打", "の型", "の奥義"]


def sjis_len(text):
    return len(text.encode("shift_jis"))


def check_text(text, what):
    n = sjis_len(text)
    if n > 99:
        raise SystemExit(f"{what} is {n} Shift_JIS bytes, more than 99: {text}")
    return text


def make_skill(i, rng, plain_targets):
    """One skill as a list of (element, text) pairs, in file order."""
    fields = []
    level = [0, 1, 1, 1, 2, 2][i % 6]
    fields.append(("level", str(level)))
    fields.append(("shortname", SHORTNAMES[i]))
    name = NAME_HEADS[i % len(NAME_HEADS)] + NAME_TAILS[(i * 7) % len(NAME_TAILS)]
    fields.append(("name", check_text(name, f"name of skill {i}")))
    if level == 1:
        fields.append(("cost", rng.choice(ELEMENTS)))
    elif level == 2:
        fields.append(("cost", rng.choice(ELEMENTS) + rng.choice(ELEMENTS)))
        if i % 4 == 0:
            fields.append(("cost", rng.choice(ELEMENTS) + rng.choice(ELEMENTS)))
    fields.append(("speed", str(rng.randrange(-8, 13) * 5)))
    if i % 3 == 0:
        fields.append(("breflect", "1"))
    if i % 5 == 1:
        fields.append(("maxuse", str(rng.randint(2, 3))))
    if i % 7 == 2:
        fields.append(("limited", str(rng.randint(1, 4))))

    kind = i % 10
    if kind == 3:
        # Maintained guard: resists some elements, lets the rest through in part.
        fields.append(("keep", "1"))
        for e in rng.sample(ELEMENTS[:5], rng.randint(1, 2)):
            fields.append(("protection", e))
        fields.append(("prevent", str(rng.choice([40, 50, 60, 75]))))
        fields.append(("cure", str(rng.randint(1, 5))))
    elif kind == 7:
        # Maintained pitfall or tax.
        fields.append(("keep", "1"))
        if i % 20 == 7:
            fields.append(("special", "陥穽"))
        else:
            fields.append(("special", "税"))
            fields.append(("option", str(rng.randint(2, 5))))
            fields.append(("option_element", rng.choice(ELEMENTS[:5])))
    else:
        if rng.random() < 0.75:
            fields.append(("damage", str(rng.randint(3, 20))))
        if rng.random() < 0.3:
            fields.append(("cure", str(rng.randint(2, 12))))

    if kind in (1, 5):
        fields.append(("buff", "".join(rng.sample(BUFF_KEYS, rng.randint(1, 2)))))
    if kind in (2, 6, 9):
        fields.append(("debuff", "".join(rng.sample(DEBUFF_KEYS, rng.randint(1, 2)))))
    if kind == 4:
        # Acquires skills that acquire nothing themselves, so the slot lists
        # grow only as far as a real match would let them.
        fields.append(("getskill", rng.choice(plain_targets)))
        if not any(tag == "limited" for tag, _ in fields):
            fields.append(("limited", "3"))
    if kind == 8:
        fields.append(("alchemy", "".join(rng.choice(ELEMENTS[:5]) for _ in range(rng.randint(1, 3)))))
    if kind in (0, 2, 5, 6):
        special = ["雨", "増幅", "デス", "連鎖", "噴火", "帰化"][(i // 10) % 6]
        fields.append(("special", special))
        if special == "デス":
            fields.append(("option", "100"))
            fields.append(("option", "20"))
        elif special == "噴火":
            fields.append(("option", str(rng.randint(5, 15))))
            fields.append(("option", "2"))
        elif special in ("雨", "増幅"):
            fields.append(("option", str(rng.randint(2, 6))))
            fields.append(("option_element", "".join(rng.sample(ELEMENTS[:5], 2))))
        elif special == "帰化":
            fields.append(("option", str(rng.randint(1, 3))))
            fields.append(("option_element", rng.choice(ELEMENTS[:5])))
        else:
            fields.append(("option", str(rng.randint(3, 8))))
    for tag, text in fields:
        check_text(text, f"{tag} of skill {i}")
    return fields


def catalogue_xml(skills, comment):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<!-- {comment} -->", "<skills>"]
    for fields in skills:
        lines.append("  <skill>")
        for tag, text in fields:
            lines.append(f"    <{tag}>{text}</{tag}>")
        lines.append("  </skill>")
    lines.append("</skills>")
    return "\n".join(lines) + "\n"


def roster_bytes(entries):
    out = [f"{len(entries)}"]
    for hp, moves, sense, shortnames, name in entries:
        check_text(shortnames, f"shortname string of {name}")
        check_text(name, "character name")
        out.append(f"{hp} {moves} {sense} {shortnames} {name}")
    return ("\n".join(out) + "\n").encode("shift_jis")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def main():
    assert len(SHORTNAMES) == 100, len(SHORTNAMES)
    assert len(set(SHORTNAMES)) == 100
    for s in SHORTNAMES:
        assert sjis_len(s) == 2, s
        assert s not in ELEMENTS, s

    rng = random.Random(20240601)
    # Skills that a getskill may name: neither maintained nor acquiring.
    plain_targets = [SHORTNAMES[i] for i in range(100) if i % 10 not in (3, 4, 7)]
    skills = [make_skill(i, rng, plain_targets) for i in range(100)]
    write(os.path.join(OUT, "skills-100.xml"),
          catalogue_xml(skills, "Benchmark catalogue: 100 skills, written by bench/make_fixtures.py"))

    # 49 skills each (98 bytes): the even-numbered and the odd-numbered ones.
    # High hit points, so the match runs the whole 50 turns.
    first = "".join(SHORTNAMES[i] for i in range(0, 98, 2))
    second = "".join(SHORTNAMES[i] for i in range(1, 99, 2))
    write(os.path.join(OUT, "chara-100.txt"),
          roster_bytes([(30000, 6, 4, first, "挑戦者甲"), (30000, 6, 4, second, "挑戦者乙")]))
    # The same two with 300 hit points: a match ends after a few turns, so
    # what a match pays once (its sides, its panels) weighs as it does in a
    # tournament of short matches.
    write(os.path.join(OUT, "chara-100-short.txt"),
          roster_bytes([(300, 6, 4, first, "挑戦者甲"), (300, 6, 4, second, "挑戦者乙")]))

    runaway = [[("level", "0"), ("shortname", "無"), ("name", "無限増殖"), ("speed", "0"),
                ("keep", "1"), ("getskill", "無")]]
    write(os.path.join(OUT, "runaway", "Skills.xml"),
          catalogue_xml(runaway, "A maintained skill that acquires itself: no turn ends by itself"))
    write(os.path.join(OUT, "runaway", "chara.txt"),
          roster_bytes([(100, 1, 3, "無", "増殖者甲"), (100, 1, 3, "無", "増殖者乙")]))

    # Nothing is maintained, so no rights are owed at turn start: each turn
    # has 2000 rights to spend on up to 1000 slots of two uses each.
    flood = [[("level", "0"), ("shortname", "洪"), ("name", "洪水"), ("speed", "0"),
              ("maxuse", "2"), ("getskill", "洪")]]
    write(os.path.join(OUT, "flood", "Skills.xml"),
          catalogue_xml(flood, "A skill that acquires itself, with rights to spare: every turn runs to the bound"))
    write(os.path.join(OUT, "flood", "chara.txt"),
          roster_bytes([(100, 2000, 3, "洪", "洪水甲"), (100, 2000, 3, "洪", "洪水乙")]))

    # Each use of 税 adds 49 copies of itself in front and is maintained, so
    # after turn 1 each side holds about a thousand maintained taxes. From
    # turn 2 on 打, not maintained and payable from almost any column of 200
    # rows, is chosen every cycle and every tax charges it.
    tax = [[("level", "0"), ("shortname", "税"), ("name", "徴税"), ("speed", "0"), ("keep", "1"),
            ("special", "税"), ("option", "1"), ("option_element", "剣"), ("getskill", "税" * 49)],
           [("level", "1"), ("shortname", "打"), ("name", "打撃"), ("cost", "剣"), ("speed", "0"),
            ("maxuse", "1000")]]
    write(os.path.join(OUT, "tax-storm", "Skills.xml"),
          catalogue_xml(tax, "Maintained taxes that acquire themselves: every choice is taxed a thousand times"))
    write(os.path.join(OUT, "tax-storm", "chara.txt"),
          roster_bytes([(100, 3000, 200, "税打", "納税者甲"), (100, 3000, 200, "税打", "納税者乙")]))

    # Long names make each of the many lines long.
    reversal = [[("level", "0"), ("shortname", "撹"), ("name", "撹乱" * 24 + "撹"), ("speed", "0"),
                 ("maxuse", "2"), ("buff", "早" * 49), ("debuff", "撹" * 49), ("getskill", "撹" * 49)]]
    write(os.path.join(OUT, "reversal-storm", "Skills.xml"),
          catalogue_xml(reversal, "One skill that reverses the opponent's list 49 times per use and acquires itself"))
    long_a = "甲" * 49 + "A"
    long_b = "乙" * 49 + "B"
    write(os.path.join(OUT, "reversal-storm", "chara.txt"),
          roster_bytes([(100, 2000, 3, "撹", long_a), (100, 2000, 3, "撹", long_b)]))

    # 走 adds 49 two-panel slots of 列 in front on each of its 20 uses; 雨,
    # once a turn, whitens every 剣 of the columns so far, so no 列 can pay
    # (each needs 剣 in the previous column) and every selection tries all of
    # them, whole columns of 1000 rows, before 打 keeps the turn going.
    scan = [[("level", "0"), ("shortname", "走"), ("name", "走査"), ("speed", "0"), ("maxuse", "1000"),
             ("limited", "20"), ("getskill", "列" * 49)],
            [("level", "2"), ("shortname", "列"), ("name", "列挙"), ("cost", "剣剣"), ("speed", "0")],
            [("level", "0"), ("shortname", "雨"), ("name", "洗浄"), ("speed", "0"), ("special", "雨"),
             ("option", "0"), ("option", "50"), ("option_element", "剣")],
            [("level", "0"), ("shortname", "打"), ("name", "打撃"), ("speed", "0"), ("maxuse", "1000")]]
    write(os.path.join(OUT, "column-scan", "Skills.xml"),
          catalogue_xml(scan, "A thousand two-panel slots on a 1000-row grid: every selection scans them all"))
    write(os.path.join(OUT, "column-scan", "chara.txt"),
          roster_bytes([(30000, 1000, 1000, "走雨打", "走査甲"), (30000, 1000, 1000, "走雨打", "走査乙")]))

if __name__ == "__main__":
    main()
