"""The layers of the toolkit and of gnat3: a file includes only from folders
of its own floor or lower (README, "Where things live"), never from a higher
one."""

import os
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
TOOLKIT = Path(os.environ.get("TOOLKIT_DIR", SOURCE / "toolkit"))
GNAT3 = Path(os.environ.get("GNAT3_DIR", SOURCE / "gnat3"))

# Folder -> floor. core and textfiles stand beside each other on floor 3; the
# training run stands on the whole toolkit below it, and the table importer on
# the training run.
# Anything else (the programs, a path that climbs out with "..") is above
# the toolkit.
LAYERS = {"stream": 1, "vectors": 2, "core": 3, "textfiles": 3, "backprop": 4, "networkfiles": 5,
          "training": 6, "tables": 7}

# gnat3's folders, each on the whole toolkit: the work without Qt, the dialogs
# and prompts, the views, and the main window on top. A gnat3 include names
# its folder: a bare name has no floor.
GNAT3_LAYERS = {"session": 1, "forms": 2, "panes": 3, "window": 4}

SOURCES = (".hpp", ".cpp", ".h")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def upward_includes(root, layers=LAYERS, below=(), bare_beside=True):
    """(file, line number, included path) of every include in root that runs
    to a higher floor than the file's own folder, or to no floor at all.
    Folders in below (a lower library's) are open to every file; a name
    without a folder is the file's own folder's when bare_beside, else a
    fault."""
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root)
        own = layers.get(relative.parts[0]) if len(relative.parts) > 1 else None
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                # A name without a folder is found beside the file itself.
                if "/" in target:
                    folder = target.split("/")[0]
                else:
                    folder = relative.parts[0] if bare_beside else None
                if own is not None and folder in below:
                    continue
                floor = layers.get(folder)
                if own is None or floor is None or floor > own:
                    faults.append((relative.as_posix(), number, target))
    return faults


def gnat3_upward_includes(root):
    return upward_includes(root, GNAT3_LAYERS, below=LAYERS, bare_beside=False)


def source_folders(root):
    """The top folders of root that hold a source file; "." for one loose in
    root itself."""
    return sorted({p.relative_to(root).parts[0] if p.parent != root else "."
                   for p in root.rglob("*") if p.suffix in SOURCES and p.is_file()})


def plant(root, name, text):
    path = root / name
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "a", encoding="utf-8") as f:
        f.write(text)


class Layers(unittest.TestCase):
    def test_toolkit_includes_only_from_its_floor_or_lower(self):
        self.assertTrue((TOOLKIT / "stream").is_dir(), TOOLKIT)
        self.assertEqual(upward_includes(TOOLKIT), [])

    def test_every_folder_of_the_toolkit_has_a_floor(self):
        folders = sorted(p.name for p in TOOLKIT.iterdir() if p.is_dir())
        self.assertEqual(folders, sorted(LAYERS))

    def test_upward_includes_are_found_and_the_floor_beside_is_allowed(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            plant(root, "core/a.hpp", '#pragma once\n#include "textfiles/t.hpp"\n'
                                      '#include "stream/s.hpp"\n#include "backprop/b.hpp"\n')
            plant(root, "textfiles/t.cpp", '#include "core/a.hpp"\n'
                                           '  #  include "networkfiles/n.hpp"\n')
            plant(root, "stream/s.hpp", '#include "local.hpp"\n#include "../core/a.hpp"\n'
                                        '#include <vector>\n// #include "backprop/b.hpp"\n')
            plant(root, "backprop/deeper/d.hpp", '#include "networkfiles/n.hpp"\n')
            plant(root, "networkfiles/n.hpp", '#include "xortrain/trainer.hpp"\n')
            plant(root, "loose.hpp", '#include "stream/s.hpp"\n')
            self.assertEqual(upward_includes(root), [
                ("backprop/deeper/d.hpp", 1, "networkfiles/n.hpp"),
                ("core/a.hpp", 4, "backprop/b.hpp"),
                ("loose.hpp", 1, "stream/s.hpp"),
                ("networkfiles/n.hpp", 1, "xortrain/trainer.hpp"),
                ("stream/s.hpp", 2, "../core/a.hpp"),
                ("textfiles/t.cpp", 2, "networkfiles/n.hpp"),
            ])

    def test_one_upward_include_planted_in_a_copy_of_the_toolkit_is_found(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = Path(folder) / "toolkit"
            shutil.copytree(TOOLKIT, copy)
            lines = (copy / "vectors" / "dynavec.hpp").read_text(encoding="utf-8").count("\n")
            plant(copy, "vectors/dynavec.hpp", '#include "core/neuron.hpp"\n')
            self.assertEqual(upward_includes(copy),
                             [("vectors/dynavec.hpp", lines + 1, "core/neuron.hpp")])

    def test_gnat3_includes_only_from_its_floor_or_lower(self):
        self.assertTrue((GNAT3 / "session").is_dir(), GNAT3)
        self.assertEqual(gnat3_upward_includes(GNAT3), [])

    def test_every_source_folder_of_gnat3_has_a_floor(self):
        self.assertEqual(source_folders(GNAT3), sorted(GNAT3_LAYERS))
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            plant(root, "session/s.cpp", "")
            plant(root, "resources/readme.txt", "")
            plant(root, "loose.cpp", "")
            plant(root, "dialogs/deeper/d.hpp", "")
            self.assertEqual(source_folders(root), [".", "dialogs", "session"])

    def test_gnat3_upward_and_unnamed_includes_are_found(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            plant(root, "session/s.hpp", '#pragma once\n#include "core/neuron.hpp"\n'
                                         '#include "training/errorcurve.hpp"\n'
                                         '#include "forms/f.hpp"\n#include <QString>\n')
            plant(root, "forms/f.cpp", '#include "session/s.hpp"\n#include "forms/f.hpp"\n'
                                       '#include "panes/p.hpp"\n')
            plant(root, "panes/p.hpp", '#include "forms/f.hpp"\n#include "p2.hpp"\n'
                                       '#include "window/w.hpp"\n')
            plant(root, "window/w.cpp", '#include "session/s.hpp"\n#include "panes/p.hpp"\n'
                                        '#include "window/w.hpp"\n#include "../forms/f.hpp"\n'
                                        '#include "xortrain/trainer.hpp"\n')
            plant(root, "main.cpp", '#include "window/w.hpp"\n')
            self.assertEqual(gnat3_upward_includes(root), [
                ("forms/f.cpp", 3, "panes/p.hpp"),
                ("main.cpp", 1, "window/w.hpp"),
                ("panes/p.hpp", 2, "p2.hpp"),
                ("panes/p.hpp", 3, "window/w.hpp"),
                ("session/s.hpp", 4, "forms/f.hpp"),
                ("window/w.cpp", 4, "../forms/f.hpp"),
                ("window/w.cpp", 5, "xortrain/trainer.hpp"),
            ])

    def test_one_upward_include_planted_in_a_copy_of_gnat3_is_found(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = Path(folder) / "gnat3"
            shutil.copytree(GNAT3, copy)
            lines = (copy / "session" / "session.hpp").read_text(encoding="utf-8").count("\n")
            plant(copy, "session/session.hpp", '#include "panes/resultsview.hpp"\n')
            self.assertEqual(gnat3_upward_includes(copy),
                             [("session/session.hpp", lines + 1, "panes/resultsview.hpp")])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
