# Included by the top CMakeLists.txt after every folder: writes what CMake
# knows of the tree's targets (folder, sources, links, the order in which the
# folders are declared) for the layer check, and adds the check as the ctest
# test LayerTable.

function(_qr360_layer_relative out path base)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${base}/${path}")
  endif()
  cmake_path(NORMAL_PATH path)
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE rel)
  if(rel STREQUAL ".")
    set(rel "")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

function(_qr360_layer_walk dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  _qr360_layer_relative(reldir "${dir}" "${CMAKE_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" folder "${reldir}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(relsources)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^\\$<")
        _qr360_layer_relative(rel "${source}" "${dir}")
        list(APPEND relsources "${rel}")
      endif()
    endforeach()
    set(plainlinks)
    foreach(link IN LISTS links)
      # Generator expressions (none in the tree's links today) are left out.
      if(link AND NOT link MATCHES "^\\$<")
        list(APPEND plainlinks "${link}")
      endif()
    endforeach()
    string(APPEND _qr360_layer_text
      "list(APPEND LAYER_TARGETS [[${target}]])\n"
      "set([[LAYER_DIR_${target}]] [[${reldir}]])\n"
      "set([[LAYER_FOLDER_${target}]] [[${folder}]])\n"
      "set([[LAYER_SOURCES_${target}]] [[${relsources}]])\n"
      "set([[LAYER_LINKS_${target}]] [[${plainlinks}]])\n")
  endforeach()
  if(NOT folder STREQUAL "" AND NOT folder IN_LIST _qr360_layer_order)
    list(APPEND _qr360_layer_order "${folder}")
  endif()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qr360_layer_walk("${sub}")
  endforeach()
  set(_qr360_layer_text "${_qr360_layer_text}" PARENT_SCOPE)
  set(_qr360_layer_order "${_qr360_layer_order}" PARENT_SCOPE)
endfunction()

set(_qr360_layer_text "")
set(_qr360_layer_order "")
_qr360_layer_walk("${CMAKE_SOURCE_DIR}")

# Where the Qt module folders are (QtCore, QtWidgets, ...): a Qt header
# counts for the module whose folder holds it.
get_target_property(_qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(_qt_root "")
foreach(dir IN LISTS _qt_includes)
  if(dir MATCHES "^(.*)/QtCore/?$")
    set(_qt_root "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_layer_targets "${CMAKE_BINARY_DIR}/layer-targets.cmake")
file(WRITE "${_layer_targets}.new"
  "# Written by scripts/layers/record-targets.cmake at configure time.\n"
  "set(LAYER_TARGETS)\n"
  "set(LAYER_FOLDER_ORDER [[${_qr360_layer_order}]])\n"
  "set(LAYER_QT_ROOT [[${_qt_root}]])\n"
  "${_qr360_layer_text}")
file(COPY_FILE "${_layer_targets}.new" "${_layer_targets}" ONLY_IF_DIFFERENT)
file(REMOVE "${_layer_targets}.new")

add_test(NAME LayerTable
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DTARGETS=${_layer_targets}
    -P ${CMAKE_CURRENT_LIST_DIR}/check.cmake)
