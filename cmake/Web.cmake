# The site: one page, the two programs as modules, and the data files, in build/web/site/.
# The data files come from the native tools, built by a native build of this source tree beside
# the web build (only the tools and the data files, not the programs; a build that is no
# release, so it needs no package maintainer).
set(ORVANEL_SITE_DIR "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${ORVANEL_SITE_DIR}")

# Emscripten leaves C++ exceptions off unless asked; the programs' errors are exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(ExternalProject)
set(native_dir "${CMAKE_BINARY_DIR}/native")
set(native_data
    "${native_dir}/play/tome"
    "${native_dir}/play/titles"
    "${native_dir}/play/logo.BAS"
    "${native_dir}/data/title/dossier")
set(native_targets tome title_data)
if(BUILD_TESTING)
    # the small maze book of the browser tests
    set(ORVANEL_WEB_TEST_BOOK "${native_dir}/tests/web/test-book/tome")
    list(APPEND native_targets web_test_book)
endif()
ExternalProject_Add(native_data_files
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${native_dir}"
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=${BUILD_TESTING}
    BUILD_COMMAND "${CMAKE_COMMAND}" --build "${native_dir}" --target ${native_targets}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${native_data} ${ORVANEL_WEB_TEST_BOOK})

add_subdirectory(console)
add_subdirectory(common)
add_subdirectory(game)
add_subdirectory(launcher)

set(page_dir "${CMAKE_SOURCE_DIR}/console/web/page")
set(page_files index.html orvanel.js orvanel.css manifest.webmanifest)
set(site_files "")
foreach(page_file ${page_files})
    list(APPEND site_files "${ORVANEL_SITE_DIR}/${page_file}")
    add_custom_command(
        OUTPUT "${ORVANEL_SITE_DIR}/${page_file}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${page_dir}/${page_file}"
                "${ORVANEL_SITE_DIR}/${page_file}"
        DEPENDS "${page_dir}/${page_file}"
        VERBATIM)
endforeach()
# the page's icon is the program's
list(APPEND site_files "${ORVANEL_SITE_DIR}/orvanel.svg")
add_custom_command(
    OUTPUT "${ORVANEL_SITE_DIR}/orvanel.svg"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/packaging/orvanel.svg"
            "${ORVANEL_SITE_DIR}/orvanel.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/orvanel.svg"
    VERBATIM)
foreach(data_file ${native_data})
    get_filename_component(name "${data_file}" NAME)
    list(APPEND site_files "${ORVANEL_SITE_DIR}/${name}")
    add_custom_command(
        OUTPUT "${ORVANEL_SITE_DIR}/${name}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${data_file}" "${ORVANEL_SITE_DIR}/${name}"
        DEPENDS native_data_files "${data_file}"
        VERBATIM)
endforeach()
# The service worker keeps every other file of the site, under the version of these files.
set(program_files Orvanel.js Orvanel.wasm game.js game.wasm)
set(kept_names ${program_files})
foreach(site_file ${site_files})
    get_filename_component(name "${site_file}" NAME)
    list(APPEND kept_names "${name}")
endforeach()
list(JOIN kept_names "|" kept_names)
set(service_worker "${ORVANEL_SITE_DIR}/service-worker.js")
add_custom_command(
    OUTPUT "${service_worker}"
    COMMAND "${CMAKE_COMMAND}" "-DSITE_DIR=${ORVANEL_SITE_DIR}" "-DSITE_FILES=${kept_names}"
            "-DTEMPLATE=${page_dir}/service-worker.js.in" "-DOUTPUT=${service_worker}"
            -P "${CMAKE_SOURCE_DIR}/cmake/SiteVersion.cmake"
    DEPENDS ${site_files} Orvanel game "${page_dir}/service-worker.js.in"
            "${CMAKE_SOURCE_DIR}/cmake/SiteVersion.cmake"
    VERBATIM)
add_custom_target(site ALL DEPENDS ${site_files} "${service_worker}")
add_dependencies(site Orvanel game)

if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/web)
endif()
