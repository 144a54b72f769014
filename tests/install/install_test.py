#!/usr/bin/env python3
"""Installs the build into a staging folder with DESTDIR and checks what a player or a packager gets:
the executable runs from another working folder on the installed content and window module, and the
desktop entry, the icons and the metainfo are where desktops look and pass their validators.

    install_test.py BUILD_DIR APP_ID BINDIR LIBDIR DATADIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

BUILD, APP_ID, BINDIR, LIBDIR, DATADIR = sys.argv[1:6]
PREFIX = "/opt/vextral"
ICON_SIZES = [16, 32, 48, 64, 128, 256]


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=240)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Short: the executable's messages cut long paths.
        cls.tmp = tempfile.mkdtemp(prefix="vx")
        cls.root = os.path.join(cls.tmp, "d") + PREFIX
        cls.share = os.path.join(cls.root, DATADIR)
        env = dict(os.environ, DESTDIR=os.path.join(cls.tmp, "d"))
        installed = run(["cmake", "--install", BUILD, "--prefix", PREFIX], cwd=cls.tmp, env=env)
        if installed.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + installed.stdout + installed.stderr)
        cls.exe = os.path.join(cls.root, BINDIR, "vextral")
        cls.elsewhere = os.path.join(cls.tmp, "elsewhere")
        os.mkdir(cls.elsewhere)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def headless(self, *extra):
        report = os.path.join(self.tmp, "report.json")
        if os.path.exists(report):
            os.remove(report)
        args = [self.exe, "--headless", "--frames", "30", "--report", report, "--data-dir", os.path.join(self.tmp, "data"), *extra]
        result = run(args, cwd=self.elsewhere)
        return result, report

    def assert_good_report(self, result, report):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(report) as f:
            world = json.load(f)
        self.assertEqual(world["frames"], 30)
        self.assertEqual(world["scene"], "preloading")  # the first scene of the installed build list

    def test_everything_goes_under_the_prefix_inside_destdir(self):
        self.assertTrue(os.path.isfile(self.exe))
        self.assertTrue(os.path.isfile(os.path.join(self.root, LIBDIR, "vextral", "vextral-window.so")))
        self.assertTrue(os.path.isfile(os.path.join(self.share, "vextral", "content", "build.json")))
        self.assertEqual(os.listdir(os.path.join(self.tmp, "d")), [PREFIX.strip("/").split("/")[0]])

    def test_the_installed_executable_runs_headless_on_the_installed_content_from_another_folder(self):
        self.assert_good_report(*self.headless())

    def test_without_its_content_it_names_where_it_looked_and_content_still_wins(self):
        content = os.path.join(self.share, "vextral", "content")
        moved = os.path.join(self.tmp, "moved")
        os.rename(content, moved)
        try:
            result, _ = self.headless()
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr, f"vextral: no content folder at '{content}'\n")
            self.assert_good_report(*self.headless("--content", moved))
        finally:
            os.rename(moved, content)

    def test_a_window_run_loads_the_installed_window_module(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(SDL_VIDEODRIVER="offscreen", LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
        result = run([self.exe, "--scene", "1", "--frames", "2", "--data-dir", os.path.join(self.tmp, "data")], cwd=self.elsewhere, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("window: 2 frames", result.stdout + result.stderr)

    def test_the_desktop_entry_is_valid_and_names_the_installed_icon_and_executable(self):
        entry = os.path.join(self.share, "applications", APP_ID + ".desktop")
        checked = run(["desktop-file-validate", entry], cwd=self.tmp)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout + checked.stderr, "")  # hints too
        with open(entry) as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(keys["Icon"], APP_ID)
        self.assertEqual(keys["Exec"], os.path.basename(self.exe))

    def test_the_icon_is_in_every_size_and_scalable(self):
        apps = os.path.join(self.share, "icons", "hicolor")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                self.assertEqual(png_size(os.path.join(apps, f"{size}x{size}", "apps", APP_ID + ".png")), (size, size))
        drawing = ElementTree.parse(os.path.join(apps, "scalable", "apps", APP_ID + ".svg")).getroot()
        self.assertEqual(drawing.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(drawing.get("viewBox"), "0 0 256 256")

    def test_the_metainfo_is_valid_and_launches_the_desktop_entry(self):
        metainfo = os.path.join(self.share, "metainfo", APP_ID + ".metainfo.xml")
        checked = run(["appstreamcli", "validate", "--no-net", metainfo], cwd=self.tmp)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        with open(metainfo) as f:
            text = f.read()
        self.assertIn(f"<id>{APP_ID}</id>", text)
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
