# Compiles the network file's MIME type into a fresh database, as a desktop
# does on install, and checks that the type and its magic came out of it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/packages)
configure_file(${XML} ${WORK}/packages/gnat3.xml COPYONLY)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${WORK} RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "update-mime-database failed: ${err}")
endif()
if(NOT EXISTS ${WORK}/application/x-gnat-network.xml)
  message(FATAL_ERROR "the type application/x-gnat-network was not made")
endif()
file(READ ${WORK}/globs2 globs)
if(NOT globs MATCHES "application/x-gnat-network:\\*\\.ann")
  message(FATAL_ERROR "no *.ann glob in globs2: ${globs}")
endif()
file(READ ${WORK}/magic magic HEX)
# The magic entry for the type and the two bytes 8a 2c (11402, little-endian),
# 8b 2c (11403) of a layered network and 92 2c (11410) of a network with a
# table's encoding.
if(NOT magic MATCHES "6170706c69636174696f6e2f782d676e61742d6e6574776f726b" OR NOT magic MATCHES "8a2c"
   OR NOT magic MATCHES "8b2c" OR NOT magic MATCHES "922c")
  message(FATAL_ERROR "the magic of the network file is missing")
endif()
