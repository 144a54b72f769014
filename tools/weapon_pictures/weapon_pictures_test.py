#!/usr/bin/env python3
"""Checks the committed weapon panel pictures are what weapon_pictures.py draws from the models, so a model
changed without its picture fails here with the command that redraws them, and that a model the tool cannot
draw is refused by file and field with nothing written."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().with_name("weapon_pictures.py")
TEMPLATES = TOOL.parents[2] / "content" / "templates"
REDRAW = "python3 tools/weapon_pictures/weapon_pictures.py"


def draw(templates, out):
    return subprocess.run([sys.executable, str(TOOL), "--templates", str(templates), "--out", str(out)],
                          capture_output=True, text=True, timeout=60)


def stale_pictures(templates, out):
    """Why each committed picture under templates/ui differs from what the tool drew into out."""
    drawn = {path.name: path.read_text() for path in out.glob("WeaponPicture*.json")}
    committed = {path.name: path.read_text() for path in (templates / "ui").glob("WeaponPicture*.json")}
    problems = []
    for name in sorted(drawn.keys() | committed.keys()):
        model = "Weapon" + name[len("WeaponPicture"):]
        if name not in committed:
            problems.append(f"ui/{name} is missing: weapons/{model} has no picture")
        elif name not in drawn:
            problems.append(f"ui/{name} has no model weapons/{model}")
        elif drawn[name] != committed[name]:
            problems.append(f"ui/{name} is not what weapons/{model} draws")
    return problems


class WeaponPicturesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="weapon-pictures-"))
        self.addCleanup(shutil.rmtree, self.tmp)

    def copy_models(self):
        copy = self.tmp / "templates"
        shutil.copytree(TEMPLATES / "weapons", copy / "weapons")
        return copy

    def test_committed_pictures_are_what_the_models_draw(self):
        result = draw(TEMPLATES, self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        problems = stale_pictures(TEMPLATES, self.tmp)
        if problems:
            self.fail(f"in {TEMPLATES}:\n" + "\n".join(problems) + f"\nredraw the pictures with: {REDRAW}")

    def test_a_model_changed_or_added_without_its_picture_is_named(self):
        templates = self.copy_models()
        self.assertEqual(draw(templates, templates / "ui").returncode, 0)
        model = templates / "weapons" / "Weapon4.json"
        model.write_text(model.read_text().replace('"position": [0.42, 0.05, 0]', '"position": [0.45, 0.05, 0]'))
        shutil.copy(templates / "weapons" / "Weapon1.json", templates / "weapons" / "Weapon7.json")
        result = draw(templates, self.tmp / "out")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(stale_pictures(templates, self.tmp / "out"),
                         ["ui/WeaponPicture4.json is not what weapons/Weapon4.json draws",
                          "ui/WeaponPicture7.json is missing: weapons/Weapon7.json has no picture"])

    def test_a_model_that_cannot_be_drawn_is_named_by_file_and_field(self):
        cases = [
            ("no leading comment", lambda t: t.split("\n", 2)[2], "Weapon1.json: leading comment:"),
            ("broken JSON", lambda t: t.replace('"children": [', '"children": [[', 1), "Weapon1.json: line "),
            ("no size", lambda t: t.replace('"size": [0.42, 0.07, 0.05], ', ""),
             "Weapon1.json: Slide.MeshRenderer.size: expected 3 numbers"),
            ("a colour of three", lambda t: t.replace("[0.32, 0.33, 0.36, 1]", "[0.32, 0.33, 0.36]"),
             "Weapon1.json: Slide.MeshRenderer.color: expected 4 numbers"),
            ("a turn about y", lambda t: t.replace('"rotation": [0, 0, 90]', '"rotation": [0, 90, 90]'),
             "Weapon1.json: Muzzle.rotation: only a turn about z"),
            ("a nested part", lambda t: t.replace('"name": "Guard",', '"name": "Guard", "children": [],'),
             "Weapon1.json: Guard.children: nested parts"),
            ("too long for the frame", lambda t: t.replace("[0.42, 0.07, 0.05]", "[1.2, 0.07, 0.05]"),
             "Weapon1.json: children: the parts span"),
        ]
        for label, change, message in cases:
            with self.subTest(label):
                templates = self.copy_models()
                model = templates / "weapons" / "Weapon1.json"
                model.write_text(change(model.read_text()))
                out = self.tmp / label
                result = draw(templates, out)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)
                # The other five models are fine, yet no picture is written from a half-drawn set.
                self.assertFalse(out.exists() and any(out.iterdir()))
                shutil.rmtree(templates)


if __name__ == "__main__":
    unittest.main(verbosity=2)
