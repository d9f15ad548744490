# SPDX-License-Identifier: GPL-3.0-or-later
# Each layer's target finds its headers through a folder of its own in the build tree that
# holds only a link to the layer's sources: "core/X.h" for core, "desktop/X.h" for the desktop's
# side, "windows/X.h" for the windows. A target sees its own layer and those it links, so core
# cannot include from the layers above it, nor the desktop's side from the windows.
function(vok_layer_includes target layer)
  set(root "${PROJECT_BINARY_DIR}/layer-includes/${layer}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${root}/${layer}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# The Qt code keeps its texts' encodings explicit and joins QStrings without temporaries.
function(vok_strict_qt_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                               QT_USE_QSTRINGBUILDER)
endfunction()
