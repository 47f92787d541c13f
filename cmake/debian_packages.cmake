# cpack -G DEB (scripts/package): one Debian package per install component,
# gnat3 for the programs and libgnat-toolkit-dev for the toolkit. The version
# is the project's; the programs' dependencies are computed from their
# binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gnat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The gnat developers")
set(CPACK_PACKAGE_CONTACT "The gnat developers <gnat@example.org>")
# No Homepage field: the project has no site of its own; the README
# (installed with the documentation) is where it is described.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL programs toolkit)
if(GNAT_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${GNAT_PACKAGE_programs})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"trainers for small backpropagation neural networks
gnat3 is a desktop program (Qt 6) that builds feed-forward networks of one
to eight hidden layers, trains them by backpropagation with momentum on
pattern files or CSV tables,
and shows the error curve, the weights and the network's answers; it saves
and reloads networks. nettrain trains and runs the same networks from the
command line, for scripts and servers, with the same logs and files;
xortrain trains exclusive-or in the terminal.
Seeded runs give the same numbers on every processor. Example data sets
(exclusive-or, parity, a sine, iris, wine, handwritten digits) are included.")

set(CPACK_DEBIAN_TOOLKIT_PACKAGE_NAME ${GNAT_PACKAGE_toolkit})
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_SECTION libdevel)
# A static library with headers: nothing to load at run time, but a C++20
# compiler and CMake to build with it.
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_RECOMMENDS "g++ (>= 4:12)")
set(CPACK_DEBIAN_TOOLKIT_PACKAGE_SUGGESTS "cmake (>= 3.25)")
set(CPACK_DEBIAN_TOOLKIT_DESCRIPTION
"toolkit for small backpropagation neural networks (development files)
A C++20 library of growable vectors and matrices, neurons, fields,
backpropagation networks with momentum of one to eight hidden layers
(ReLU, softmax), pattern and log files, a CSV importer and a binary
network file format. Its numbers are exact: the same seeded
training gives the same bytes on any x86-64 or arm64 processor.
This package holds the headers, the static library and a CMake package:
find_package(gnat) gives the target gnat::toolkit.")

math(EXPR python_next_minor "${Python_VERSION_MINOR} + 1")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${GNAT_PACKAGE_python})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The extension is built for the python3 of this build (Debian 12: 3.11).
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
  "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${python_next_minor}), python3-numpy, python3-sklearn")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
"small backpropagation neural networks for Python (gnat)
The gnat toolkit from Python: gnat.Network builds, trains, runs and saves
feed-forward networks of one to eight hidden layers (online backpropagation
with momentum, ReLU, softmax) as gnat3 and nettrain do, to the same bytes;
gnat.MLPClassifier and gnat.MLPRegressor are scikit-learn estimators on it.
numpy arrays in and out; training releases the GIL.")

include(CPack)
