"""The toolkit's layers: a file includes only from folders of its own floor or
lower (README, "Where things live"), never from a higher one."""

import os
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

TOOLKIT = Path(os.environ.get("TOOLKIT_DIR", Path(__file__).resolve().parents[2] / "toolkit"))

# Folder -> floor. core and textfiles stand beside each other on floor 3; the
# training run stands on the whole toolkit below it.
# Anything else (the programs, a path that climbs out with "..") is above
# the toolkit.
LAYERS = {"stream": 1, "vectors": 2, "core": 3, "textfiles": 3, "backprop": 4, "networkfiles": 5,
          "training": 6}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def upward_includes(root):
    """(file, line number, included path) of every include in root that runs
    to a higher floor than the file's own folder, or to no floor at all."""
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h") or not path.is_file():
            continue
        relative = path.relative_to(root)
        own = LAYERS.get(relative.parts[0]) if len(relative.parts) > 1 else None
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                # A name without a folder is found beside the file itself.
                folder = target.split("/")[0] if "/" in target else relative.parts[0]
                floor = LAYERS.get(folder)
                if own is None or floor is None or floor > own:
                    faults.append((relative.as_posix(), number, target))
    return faults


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
