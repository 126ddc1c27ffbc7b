# Precompiled headers: the standard headers and the most included headers of
# the lower layers are parsed once per tier, not in every file. A tier's
# header is compiled by a small target of its own (vz_pch_<tier>) and reused
# by every library or test executable of the tier, so a new area folder costs
# no header compile of its own and needs no change here.
#
#   tier    targets                  headers
#   base    runtime                  standard
#   lower   classlib, platform       + runtime
#   dict    dictionary               + classlib
#   upper   shell and every area     + dictionary, shell
#   tests   every test executable    + gtest, Qt widgets, test helpers
#
# Every header of a tier is included in front of every file of its targets,
# so only headers that a file of that layer may include belong here (never an
# area's own header). Configure with -DVZ_PCH=OFF to check that each file
# still names its own includes.

set(VZ_PCH_STD
    <algorithm> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <set> <sstream> <string> <string_view>
    <unordered_map> <utility> <vector>)

set(VZ_PCH_RUNTIME
    [["runtime/datetime.h"]] [["runtime/decimal.h"]] [["runtime/field.h"]]
    [["runtime/message.h"]] [["runtime/picture.h"]] [["runtime/table.h"]]
    [["runtime/tablefile.h"]] [["runtime/text.h"]] [["runtime/value.h"]]
    [["runtime/window.h"]])

set(VZ_PCH_CLASSLIB
    [["classlib/errors.h"]] [["classlib/filedrop.h"]] [["classlib/filemanager.h"]]
    [["classlib/formfamily.h"]] [["classlib/locator.h"]] [["classlib/procframe.h"]]
    [["classlib/registry.h"]] [["classlib/scrollstep.h"]] [["classlib/windowmanager.h"]])

set(VZ_PCH_DICTIONARY
    [["dictionary/catalogues.h"]] [["dictionary/codelists.h"]] [["dictionary/declare.h"]]
    [["dictionary/operations.h"]] [["dictionary/people.h"]] [["dictionary/purchasing.h"]]
    [["dictionary/shelltables.h"]] [["dictionary/vehicles.h"]] [["dictionary/workorders.h"]])

set(VZ_PCH_SHELL [["shell/globals.h"]] [["shell/listwindow.h"]] [["shell/session.h"]])

set(VZ_PCH_TESTS
    <gtest/gtest.h> <QApplication> [["runtime/testdriver.h"]] [["testutil/qtapp.h"]])

set(VZ_PCH_TIER_base ${VZ_PCH_STD})
set(VZ_PCH_TIER_lower ${VZ_PCH_TIER_base} ${VZ_PCH_RUNTIME})
set(VZ_PCH_TIER_dict ${VZ_PCH_TIER_lower} ${VZ_PCH_CLASSLIB})
set(VZ_PCH_TIER_upper ${VZ_PCH_TIER_dict} ${VZ_PCH_DICTIONARY} ${VZ_PCH_SHELL})
set(VZ_PCH_TIER_tests ${VZ_PCH_TIER_upper} ${VZ_PCH_TESTS})

# The tier of a source folder's library.
function(vz_pch_tier layer out)
  if(layer STREQUAL "runtime")
    set(${out} base PARENT_SCOPE)
  elseif(layer STREQUAL "classlib" OR layer STREQUAL "platform")
    set(${out} lower PARENT_SCOPE)
  elseif(layer STREQUAL "dictionary")
    set(${out} dict PARENT_SCOPE)
  else()
    set(${out} upper PARENT_SCOPE)
  endif()
endfunction()

# Compiles `target`'s files with its tier's header. The tier's own target is
# made on first use with the same settings: the include folders, the
# external libraries (LIBS, for their include folders and definitions; our
# own libraries are left out, or the header would wait for their builds) and
# the compile options (OPTIONS). Every target of a tier is compiled alike.
function(vz_precompile target tier)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBS;OPTIONS")
  if(NOT VZ_PCH)
    return()
  endif()
  set(holder vz_pch_${tier})
  if(NOT TARGET ${holder})
    set(src ${CMAKE_BINARY_DIR}/vz_pch/${tier}.cpp)
    file(WRITE ${src} "// Compiles the precompiled header of its tier.\n")
    add_library(${holder} OBJECT ${src})
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
    target_include_directories(${holder} PRIVATE ${dirs} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${holder} PRIVATE ${arg_LIBS})
    target_compile_options(${holder} PRIVATE ${arg_OPTIONS})
    target_precompile_headers(${holder} PRIVATE ${VZ_PCH_TIER_${tier}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
