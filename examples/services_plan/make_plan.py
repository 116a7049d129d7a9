#!/usr/bin/python3
"""Writes a small plan of a building's services with ezdxf, as such plans are drawn: a notes sheet
("ОБЩИЕ ДАННЫЕ") of multiline texts in a GOST text style, pipes on coloured layers rising in 3D, pump
and valve symbols as blocks with solid fills, red instrument bubbles (blocks whose pieces are on layer
0 and ByBlock, inserted on a red layer), a hatched wall cut, a dimension, a leader with its note.
Usage: make_plan.py FOLDER  (writes FOLDER/plan.dxf)"""
import math
import os
import sys

import ezdxf


def blocks(doc):
    bubble = doc.blocks.new("ПРИБОР")
    bubble.add_circle((0, 0), 4, dxfattribs={"layer": "0", "color": 0})
    bubble.add_line((-4, 0), (4, 0), dxfattribs={"layer": "0", "color": 0})
    bubble.add_attdef("ПОЗ", (0, 1), dxfattribs={"height": 2, "layer": "0", "color": 0,
                                                 "halign": 1, "valign": 0})
    pump = doc.blocks.new("НАСОС")
    pump.add_circle((0, 0), 5, dxfattribs={"layer": "0", "color": 0})
    fill = pump.add_hatch(color=0, dxfattribs={"layer": "0"})
    fill.paths.add_polyline_path([(-3, -4), (3, -4), (0, 4)], is_closed=True)
    valve = doc.blocks.new("ЗАДВИЖКА")
    for sign in (-1, 1):
        wing = valve.add_hatch(color=0, dxfattribs={"layer": "0"})
        wing.paths.add_polyline_path([(0, 0), (4 * sign, 2.5), (4 * sign, -2.5)], is_closed=True)
        valve.add_lwpolyline([(0, 0), (4 * sign, 2.5), (4 * sign, -2.5)], close=True,
                             dxfattribs={"layer": "0", "color": 0})


def notes(doc, msp):
    x0, y0 = 300, 0
    msp.add_lwpolyline([(x0, y0), (x0 + 185, y0), (x0 + 185, y0 + 140), (x0, y0 + 140)], close=True,
                       dxfattribs={"layer": "Рамка"})
    msp.add_mtext("ОБЩИЕ ДАННЫЕ", dxfattribs={"insert": (x0 + 92.5, y0 + 132), "char_height": 5,
                                               "attachment_point": 2, "style": "ГОСТ", "layer": "Текст"})
    body = ("1. Система В1 — хозяйственно-питьевой водопровод из труб стальных "
            "оцинкованных по ГОСТ 3262-75.\\P2. Трубопроводы Т1, Т2 изолировать "
            "цилиндрами из минеральной ваты толщиной 40 мм.\\P3. Отметки даны от чистого пола "
            "первого этажа.\\P4. Приборы КИП — по спецификации, лист 5.")
    msp.add_mtext(body, dxfattribs={"insert": (x0 + 8, y0 + 118), "char_height": 3.5, "width": 170,
                                    "style": "ГОСТ", "layer": "Текст", "line_spacing_factor": 1.2})


def plan(msp):
    # Pipes: a supply and a return along the wall, a riser, a branch to the pump.
    msp.add_lwpolyline([(0, 0), (200, 0), (200, 120)], dxfattribs={"layer": "Т1"})
    msp.add_lwpolyline([(0, 10), (190, 10), (190, 120)], dxfattribs={"layer": "Т2"})
    msp.add_polyline3d([(200, 120, 0), (200, 120, 60)], dxfattribs={"layer": "Т1"})
    msp.add_polyline3d([(190, 120, 0), (190, 120, 60)], dxfattribs={"layer": "Т2"})
    msp.add_line((80, 0, 0), (80, -40, 0), dxfattribs={"layer": "В1"})
    msp.add_blockref("НАСОС", (80, -45), dxfattribs={"layer": "Оборудование", "color": 3})
    for x in (40, 140):
        msp.add_blockref("ЗАДВИЖКА", (x, 0), dxfattribs={"layer": "Т1"})
    # Instrument bubbles with their positions.
    for i, x in enumerate((60, 120, 170)):
        ref = msp.add_blockref("ПРИБОР", (x, 25), dxfattribs={"layer": "КИП"})
        ref.add_auto_attribs({"ПОЗ": f"{i + 1}а"})
        msp.add_line((x, 21), (x, 0), dxfattribs={"layer": "КИП"})
    # A wall cut, hatched at 45°, and an arc of a tank.
    wall = msp.add_hatch(color=8, dxfattribs={"layer": "Стены"})
    wall.set_pattern_fill("ANSI31", scale=8)
    wall.paths.add_polyline_path([(-10, -60), (-2, -60), (-2, 130), (-10, 130)], is_closed=True)
    msp.add_lwpolyline([(-10, -60), (-2, -60), (-2, 130), (-10, 130)], close=True, dxfattribs={"layer": "Стены"})
    msp.add_circle((140, -40), 15, dxfattribs={"layer": "Оборудование"})
    msp.add_text("Бак V=0,5 м³", dxfattribs={"insert": (125, -62), "height": 3.5, "style": "ГОСТ",
                                             "layer": "Текст"})
    dim = msp.add_linear_dim(base=(0, -75), p1=(0, -60), p2=(200, -60), dxfattribs={"layer": "Размеры"})
    dim.render()
    msp.add_leader([(200, 60), (215, 75), (235, 75)], dxfattribs={"layer": "Текст"})
    msp.add_mtext("Стояк Т1, Т2\\PØ32", dxfattribs={"insert": (237, 79), "char_height": 3.5, "style": "ГОСТ",
                                                  "layer": "Текст"})


def main(folder):
    doc = ezdxf.new("R2013", setup=True)
    doc.styles.add("ГОСТ", font="isocpeur.ttf")
    for name, color in (("Т1", 1), ("Т2", 5), ("В1", 4), ("КИП", 1), ("Оборудование", 3), ("Текст", 7),
                        ("Стены", 8), ("Рамка", 7), ("Размеры", 2)):
        doc.layers.add(name, color=color)
    blocks(doc)
    msp = doc.modelspace()
    notes(doc, msp)
    plan(msp)
    os.makedirs(folder, exist_ok=True)
    doc.saveas(os.path.join(folder, "plan.dxf"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
