# Source files that define a helper of the same name as a neighbour's, or
# that a neighbour's declarations would change: each compiles alone, the
# others eight at a time (the libraries' build takes about a fifth less).
set(VZ_SOURCES_ALONE
    src/claims/filtrosiniestros.cpp
    src/claims/reportesiniestros.cpp
    src/claims/updateimagensin.cpp
    src/claims/updatesiniestros.cpp
    src/classlib/errors.cpp
    src/classlib/reportstructure.cpp
    src/expenses/consultasgastos.cpp
    src/expenses/filtrogastos.cpp
    src/expenses/resumen.cpp
    src/fines/filtroinfracciones.cpp
    src/fines/updateinfracciones.cpp
    src/fuel/browsecargasgasolina.cpp
    src/fuel/consultacargas.cpp
    src/fuel/filtrocargas.cpp
    src/fuel/reporterendimiento.cpp
    src/fuel/updatecargas.cpp
    src/insurance/filtros.cpp
    src/insurance/pagoseguros.cpp
    src/insurance/polizas.cpp
    src/logbook/filtrobitacora.cpp
    src/logbook/updatebitacora.cpp
    src/oils/filtroaceites.cpp
    src/oils/updateaceites.cpp
    src/people/browsecias.cpp
    src/people/ciudades.cpp
    src/people/partes.cpp
    src/people/personas.cpp
    src/people/refacciones.cpp
    src/people/selectchofer.cpp
    src/people/selectcompania.cpp
    src/people/selectpersonas.cpp
    src/people/servicios.cpp
    src/people/tablas.cpp
    src/people/updatecompanias.cpp
    src/planning/browseservicios.cpp
    src/planning/consultaservicios.cpp
    src/planning/filtroprogramacion.cpp
    src/planning/filtroservicios.cpp
    src/planning/reporteformasp.cpp
    src/planning/reporteservicios.cpp
    src/planning/updateservicios.cpp
    src/purchasing/browseesrefacciones.cpp
    src/purchasing/browsekardexrefacciones.cpp
    src/purchasing/browseordenescompra.cpp
    src/purchasing/cierreinventario.cpp
    src/purchasing/consultacompras.cpp
    src/purchasing/consultaordenc.cpp
    src/purchasing/filtrocompras.cpp
    src/purchasing/filtroinventariorefacciones.cpp
    src/purchasing/filtroordenc.cpp
    src/purchasing/lineasordencompra.cpp
    src/purchasing/reporteformaoc.cpp
    src/purchasing/reporteinvref.cpp
    src/purchasing/reportekardex.cpp
    src/purchasing/reportesoc.cpp
    src/purchasing/updatecompras.cpp
    src/purchasing/updateensarefa.cpp
    src/purchasing/updateordencompra.cpp
    src/repairs/filtroreparaciones.cpp
    src/repairs/lineasreparacion.cpp
    src/repairs/reporteformarp.cpp
    src/repairs/updatereparaciones.cpp
    src/runtime/expr.cpp
    src/runtime/picture.cpp
    src/runtime/tablefile.cpp
    src/runtime/view.cpp
    src/runtime/window.cpp
    src/trips/consultasvp.cpp
    src/trips/reportes.cpp
    src/trips/updateviajes.cpp
    src/tyres/browsemontajellantas.cpp
    src/tyres/browsesalidallantas.cpp
    src/tyres/consultamontajes.cpp
    src/tyres/elijallanta.cpp
    src/tyres/filtroinventariollantas.cpp
    src/tyres/reportemontajes.cpp
    src/tyres/reportesalllanta.cpp
    src/tyres/salidas.cpp
    src/tyres/updatellantas.cpp
    src/tyres/updatemontajes.cpp
    src/tyres/updatesallantas.cpp
    src/vehicles/selectunidad.cpp
    src/vehicles/updatedocumentos.cpp
    src/vehicles/updatefotos.cpp
    src/vehicles/updateunidades.cpp
    src/workorders/filtroot.cpp
    src/workorders/reporteformaot.cpp
    src/workorders/updateot.cpp
)
# One library per source folder (once it holds code); each links the layers
# built before it and its own external libraries.
function(vz_add_layer layer)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/src/${layer}/*.h)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_library(vz_${layer} STATIC ${srcs})
  set_target_properties(vz_${layer} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(alone IN LISTS VZ_SOURCES_ALONE)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${alone} TARGET_DIRECTORY vz_${layer}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_include_directories(vz_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(deps ${VZ_LIBS})
  foreach(d IN LISTS VZ_DEPS_${layer})
    if(NOT d MATCHES "^vz_")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(vz_${layer} PUBLIC ${deps})
  set(externals ${VZ_EXTERNALS})
  list(FILTER deps EXCLUDE REGEX "^vz_")
  list(APPEND externals ${deps})
  list(REMOVE_DUPLICATES externals)
  vz_pch_tier(${layer} tier)
  vz_precompile(vz_${layer} ${tier} LIBS ${externals})
  set(VZ_LIBS ${VZ_LIBS} vz_${layer} PARENT_SCOPE)
  set(VZ_EXTERNALS ${externals} PARENT_SCOPE)
endfunction()

# Test files that define a helper of the same name as a neighbour's: each
# compiles alone, the others eight at a time.
set(VZ_TESTS_ALONE
    tests/app/look_states.cpp
    tests/app/test_groupedreports.cpp
    tests/app/test_keyboard.cpp
    tests/app/test_longtexts.cpp
    tests/fuel/test_browsecargas.cpp
    tests/fuel/test_filtrocargas.cpp
    tests/fuel/test_filtrorendimiento.cpp
    tests/fuel/test_fuelscripts.cpp
    tests/fuel/test_reporterendimiento.cpp
    tests/insurance/test_pagoimpuestos.cpp
    tests/insurance/test_pagoseguros.cpp
    tests/purchasing/test_browseconsultainventariorefacciones.cpp
    tests/purchasing/test_browseesrefacciones.cpp
    tests/purchasing/test_browsekardexrefacciones.cpp
    tests/purchasing/test_browseordenescompra.cpp
    tests/purchasing/test_cierreinventario.cpp
    tests/purchasing/test_consultaordenc.cpp
    tests/purchasing/test_filtroordenc.cpp
    tests/purchasing/test_killedline.cpp
    tests/purchasing/test_lineascompras.cpp
    tests/purchasing/test_lineasordencompra.cpp
    tests/purchasing/test_reportesoc.cpp
    tests/purchasing/test_updatecompras.cpp
    tests/purchasing/test_updateordencompra.cpp
    tests/runtime/test_idlefiles.cpp
    tests/runtime/test_ownfiles.cpp
    tests/shell/test_listsums.cpp
    tests/shell/test_listwindow.cpp
    tests/shell/test_pickerrights.cpp
    tests/shell/test_purge.cpp
    tests/shell/test_twolevelquery.cpp
    tests/shell/test_settings.cpp
    tests/tyres/test_browsemontajellantas.cpp
    tests/tyres/test_montajesfiltro.cpp
    tests/workorders/test_browseot.cpp
    tests/workorders/test_consultaot.cpp
    tests/workorders/test_filtroot.cpp
    tests/workorders/test_killedline.cpp
    tests/workorders/test_lineasot.cpp
    tests/workorders/test_reportesot.cpp
    tests/workorders/test_stations.cpp
    tests/workorders/test_updateot.cpp
    tests/workorders/test_workorders_script.cpp
)

# One test executable per test folder. TOGETHER names a test suite whose
# tests share what their program starts once (a print scheduler): they are
# left out of the one-test-per-entry discovery, and the caller runs them in
# one entry of their own.
function(vz_add_layer_tests layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOGETHER" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT srcs OR NOT TARGET vz_${layer})
    return()
  endif()
  add_executable(test_${layer} ${srcs})
  target_include_directories(test_${layer} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(NOT TARGET vz_testmain)
    add_library(vz_testmain STATIC ${CMAKE_SOURCE_DIR}/tests/testutil/main.cpp)
    target_link_libraries(vz_testmain PRIVATE Qt6::Core GTest::gtest vz_runtime)
  endif()
  set(gtest GTest::gtest GTest::gmock)
  target_link_libraries(test_${layer} PRIVATE ${VZ_LIBS} vz_testmain ${gtest})
  # Test code runs once per test; compiling it without optimisation takes a
  # third less time and leaves the sanitizers' checks as they are.
  target_compile_options(test_${layer} PRIVATE -O0)
  # Eight test files compile as one: their headers and the templates they
  # share are compiled once (the tests' build takes about 40 % less). A file
  # with a helper of the same name as a neighbour's compiles alone.
  set_target_properties(test_${layer} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(alone IN LISTS VZ_TESTS_ALONE)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${alone} TARGET_DIRECTORY test_${layer}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  vz_precompile(test_${layer} tests LIBS ${VZ_EXTERNALS} ${gtest} OPTIONS -O0)
  # The launcher sets the offscreen platform and the leak suppressions.
  set_target_properties(test_${layer} PROPERTIES CROSSCOMPILING_EMULATOR
                        ${CMAKE_SOURCE_DIR}/scripts/test-env.sh)
  if(layer STREQUAL "platform")
    # The scanner tests drive SANE's test device, which is timing-sensitive
    # under a loaded machine: run them one at a time.
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE)
  elseif(arg_TOGETHER)
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${arg_TOGETHER}.*")
  else()
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
