"""Builds the extension gnat._core with the project's CMake build (see pyproject.toml)."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


class cmake_build_ext(build_ext):
    """Configures the whole project with only the extension switched on and builds _core."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.check_call([
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DGNAT_PYTHON=ON", "-DGNAT_GUI=OFF", "-DGNAT_TESTS=OFF", "-DGNAT_BENCH=OFF",
            f"-DPython_EXECUTABLE={sys.executable}"])
        jobs = os.environ.get("GNAT_BUILD_JOBS", "2")
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_core", "-j", jobs])
        built = next((build / "python" / "gnat").glob("_core*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    packages=["gnat"],
    package_data={"gnat": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("gnat._core", sources=[])],
    cmdclass={"build_ext": cmake_build_ext},
)
