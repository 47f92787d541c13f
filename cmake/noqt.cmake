# gnat_require_no_qt(target): fails the configure when Qt is on the target's
# include path or among what it links, directly or through the targets it
# links. A library kept free of Qt then stays so: a Qt include in its sources
# does not build, and no Qt library reaches its users through it.

# Whether a library name or an include folder is Qt's: Qt's targets (Qt6::Core),
# its libraries (libQt6Core.so) and its header folders (.../qt6, .../QtCore).
function(_gnat_is_qt item result)
  if(item MATCHES "^Qt[0-9]*::" OR item MATCHES "(^|/)(lib)?Qt[0-9]+[A-Za-z]"
     OR item MATCHES "(^|/)[Qq][Tt][0-9]*(/|$)" OR item MATCHES "(^|/)Qt[A-Z][A-Za-z]*(/|$)")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Appends to _gnat_qt_hits what of Qt the target brings, walking the targets
# it links; _gnat_qt_seen keeps each target to one visit. Both lists are the
# caller's, handed back up.
function(_gnat_find_qt target)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  if(target IN_LIST _gnat_qt_seen)
    return()
  endif()
  list(APPEND _gnat_qt_seen ${target})
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES
                   INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
    get_target_property(folders ${target} ${property})
    foreach(folder IN LISTS folders)
      _gnat_is_qt("${folder}" qt)
      if(qt)
        list(APPEND _gnat_qt_hits "${target} has ${folder} on its include path")
      endif()
    endforeach()
  endforeach()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libraries ${target} ${property})
    foreach(library IN LISTS libraries)
      # A static library's private links come as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      _gnat_is_qt("${library}" qt)
      if(qt)
        list(APPEND _gnat_qt_hits "${target} links ${library}")
      elseif(TARGET "${library}")
        _gnat_find_qt("${library}")
      endif()
    endforeach()
  endforeach()
  set(_gnat_qt_hits ${_gnat_qt_hits} PARENT_SCOPE)
  set(_gnat_qt_seen ${_gnat_qt_seen} PARENT_SCOPE)
endfunction()

# Checked once the whole project is configured, so that a link added to the
# target later is seen too.
function(_gnat_check_no_qt target)
  set(_gnat_qt_hits "")
  set(_gnat_qt_seen "")
  _gnat_find_qt(${target})
  if(_gnat_qt_hits)
    list(JOIN _gnat_qt_hits "; " why)
    message(FATAL_ERROR "${target} must build without Qt, but ${why}")
  endif()
endfunction()

function(gnat_require_no_qt target)
  # A deferred call reads its arguments when it runs: the name goes in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _gnat_check_no_qt [[${target}]])")
endfunction()
