#!/usr/bin/env python3
"""Draws the weapon panel's pictures from the weapon models: each content/templates/weapons/WeaponN.json
becomes content/templates/ui/WeaponPictureN.json, the model's parts seen from the side as flat Image
rectangles of their colours, in the model's order (later parts drawn over earlier ones).

    weapon_pictures.py [--templates DIR] [--out DIR]

--templates is the templates folder holding weapons/ (the repository's by default); --out is where the
pictures go (the templates folder's ui/ by default). Nothing is written unless every model can be drawn.
"""
import argparse
import json
import pathlib
import re
import sys

TEMPLATES = pathlib.Path(__file__).resolve().parents[2] / "content" / "templates"

# One scale for all six, so the weapons compare in size on the panel; the longest fills most of the frame.
PIXELS_PER_METRE = 820
# Where the picture sits in the weapon card, and the frame every model must fit in.
FRAME_POSITION = [-420, 0]
FRAME_SIZE = [760, 260]
CENTRED = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5]}

LEADING_COMMENT = re.compile(r"// Weapon \d+, the ([^:]+):")


class ModelError(Exception):
    """A model that cannot be drawn, named by its file and the field at fault."""

    def __init__(self, path, field, what):
        super().__init__(f"{path}: {field}: {what}")


def read_model(path):
    """The model's weapon name (from its leading comment) and its JSON."""
    text = path.read_text()
    lines = text.splitlines()
    match = LEADING_COMMENT.match(lines[0]) if lines else None
    if not match:
        raise ModelError(path, "leading comment", 'expected "// Weapon N, the NAME: ..." naming the weapon')
    body = "\n".join(line for line in lines if not line.lstrip().startswith("//"))
    try:
        return match.group(1), json.loads(body)
    except json.JSONDecodeError as error:
        raise ModelError(path, f"line {error.lineno}", error.msg) from None


def number_list(path, field, value, length):
    if not (isinstance(value, list) and len(value) == length
            and all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)):
        raise ModelError(path, field, f"expected {length} numbers")
    return value


def side_rectangle(path, part):
    """The part's centre and size seen from the side (x right, y up), or None for a part with no mesh."""
    name = part.get("name", "?")
    if "children" in part:
        raise ModelError(path, f"{name}.children", "nested parts are not drawn; list every part under the root")
    meshes = [c for c in part.get("components", []) if c.get("type") == "MeshRenderer"]
    if not meshes:
        return None
    fields = meshes[0].get("fields", {})
    x, y, _ = number_list(path, f"{name}.position", part.get("position", [0, 0, 0]), 3)
    turn_x, turn_y, turn_z = number_list(path, f"{name}.rotation", part.get("rotation", [0, 0, 0]), 3)
    if turn_x or turn_y:
        raise ModelError(path, f"{name}.rotation", "only a turn about z can be seen from the side")
    width, height, _ = number_list(path, f"{name}.MeshRenderer.size", fields.get("size"), 3)
    color = number_list(path, f"{name}.MeshRenderer.color", fields.get("color"), 4)
    # An Image is an upright rectangle: a part is drawn at its nearest quarter turn, so a grip's slight tilt
    # is dropped and a cylinder laid along x shows its length across.
    if round(turn_z / 90) % 2:
        width, height = height, width
    return {"name": name, "centre": (x, y), "size": (width, height), "color": color}


def rect_layout(position, size):
    return {"type": "RectLayout", "fields": {**CENTRED, "anchoredPosition": position, "sizeDelta": size}}


def picture(path):
    """The WeaponPicture template of the model at path, as its file's text."""
    weapon, model = read_model(path)
    parts = model.get("children")
    if not isinstance(parts, list):
        raise ModelError(path, "children", "expected the list of the model's parts")
    rectangles = [r for r in (side_rectangle(path, part) for part in parts) if r]
    if not rectangles:
        raise ModelError(path, "children", "no part has a MeshRenderer to draw")

    def extent(axis):
        low = min(r["centre"][axis] - r["size"][axis] / 2 for r in rectangles)
        high = max(r["centre"][axis] + r["size"][axis] / 2 for r in rectangles)
        return low, high

    # The model's bounding box is centred in the frame, whatever point its root is.
    (left, right), (bottom, top) = extent(0), extent(1)
    middle = ((left + right) / 2, (bottom + top) / 2)
    drawn = [(right - left) * PIXELS_PER_METRE, (top - bottom) * PIXELS_PER_METRE]
    if drawn[0] > FRAME_SIZE[0] or drawn[1] > FRAME_SIZE[1]:
        raise ModelError(path, "children", f"the parts span {right - left:.3f} x {top - bottom:.3f} m, "
                         f"{drawn[0]:.0f} x {drawn[1]:.0f} px at {PIXELS_PER_METRE} px a metre, more than "
                         f"the panel's {FRAME_SIZE[0]} x {FRAME_SIZE[1]} frame")

    def pixels(metres, origin=0.0):
        return round((metres - origin) * PIXELS_PER_METRE)

    children = [{
        "name": r["name"],
        "components": [
            rect_layout([pixels(r["centre"][0], middle[0]), pixels(r["centre"][1], middle[1])],
                        [pixels(r["size"][0]), pixels(r["size"][1])]),
            {"type": "Image", "fields": {"color": r["color"], "raycastTarget": False}},
        ],
    } for r in rectangles]
    template = {"name": picture_name(path), "components": [rect_layout(FRAME_POSITION, FRAME_SIZE)],
                "children": children}
    model_name = model.get("name", path.stem)
    return (f"// The {weapon} on the weapon panel: the parts of its model {model_name} seen from the side, "
            f"as flat shapes of\n// their colours.\n{dump(template)}\n")


def picture_name(model_path):
    return "WeaponPicture" + model_path.stem[len("Weapon"):]


def dump(value, depth=0):
    """JSON in the templates' layout: one space a level, lists of numbers on one line."""
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(value, dict):
        entries = [f"{inner}{json.dumps(key)}: {dump(item, depth + 1)}" for key, item in value.items()]
        return "{\n" + ",\n".join(entries) + "\n" + pad + "}"
    if isinstance(value, list) and any(isinstance(item, (dict, list)) for item in value):
        return "[\n" + ",\n".join(inner + dump(item, depth + 1) for item in value) + "\n" + pad + "]"
    if isinstance(value, list):
        return "[" + ", ".join(json.dumps(item) for item in value) + "]"
    return json.dumps(value)


def models(templates):
    return sorted((templates / "weapons").glob("Weapon*.json"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--templates", type=pathlib.Path, default=TEMPLATES)
    parser.add_argument("--out", type=pathlib.Path)
    args = parser.parse_args(argv)
    out = args.out or args.templates / "ui"
    found = models(args.templates)
    if not found:
        print(f"{args.templates / 'weapons'}: no Weapon*.json models", file=sys.stderr)
        return 1
    try:
        pictures = {picture_name(path): picture(path) for path in found}
    except ModelError as error:
        print(error, file=sys.stderr)
        return 1
    out.mkdir(parents=True, exist_ok=True)
    for name, text in pictures.items():
        (out / f"{name}.json").write_text(text)
    print(f"{len(pictures)} pictures written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
