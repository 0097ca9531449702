# The user's guide (docs/guide/<lang>/guide.md): built into the programs as a resource, its pictures
# written by the screenshot writer of this build, an HTML copy for a browser, and where it all lives.
include(GNUInstallDirs)

set(KOLVEX_GUIDE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/docs/guide)
set(KOLVEX_GUIDE_LANGUAGES cs en)
# The build tree's guide (Markdown, pictures, HTML per language), and where it is installed.
set(KOLVEX_GUIDE_BUILD_DIR ${CMAKE_BINARY_DIR}/guide)
if(WIN32)
    set(KOLVEX_GUIDE_INSTALL_DIR guide)
else()
    set(KOLVEX_GUIDE_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/kolvex/guide)
endif()
option(KOLVEX_GUIDE "Write the guide's pictures and HTML in every build (the package needs them)" OFF)

# The guide's sources as the resource ":/guide/<lang>/guide.md" of resource_target; the source file
# window_source (relative to the calling folder) learns where the pictures are.
function(kolvex_add_guide resource_target window_source)
    set(files "")
    foreach(lang IN LISTS KOLVEX_GUIDE_LANGUAGES)
        list(APPEND files ${KOLVEX_GUIDE_SOURCE_DIR}/${lang}/guide.md)
    endforeach()
    qt_add_resources(${resource_target} kolvex_guide PREFIX /guide BASE ${KOLVEX_GUIDE_SOURCE_DIR} FILES ${files})
    if(IS_ABSOLUTE ${KOLVEX_GUIDE_INSTALL_DIR})
        set(installed ${KOLVEX_GUIDE_INSTALL_DIR})
    else()
        set(installed ${CMAKE_INSTALL_PREFIX}/${KOLVEX_GUIDE_INSTALL_DIR})
    endif()
    set_property(SOURCE ${window_source} APPEND PROPERTY COMPILE_DEFINITIONS
                 KOLVEX_GUIDE_BUILD_DIR="${KOLVEX_GUIDE_BUILD_DIR}" KOLVEX_GUIDE_INSTALL_DIR="${installed}")
endfunction()

# The pictures come from this one command: the program that writes them (the folder first), and the
# window's arguments before the language.
set(KOLVEX_SCREENSHOT_TARGET kolvex-screenshots)
set(KOLVEX_SCREENSHOT_ARGS --demo tublek)

# kolvex-guide: per language the Markdown, the pictures (a picture the guide shows and the writer did
# not make fails the build) and the HTML, in KOLVEX_GUIDE_BUILD_DIR; installed with the package.
function(kolvex_guide_targets)
    add_executable(kolvex-guide-html ${CMAKE_SOURCE_DIR}/packaging/GuideHtml.cpp
                                     ${CMAKE_SOURCE_DIR}/src/app/ui/GuideDocument.cpp)
    target_include_directories(kolvex-guide-html PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kolvex-guide-html PRIVATE Qt6::Gui)
    set(outputs "")
    foreach(lang IN LISTS KOLVEX_GUIDE_LANGUAGES)
        set(source ${KOLVEX_GUIDE_SOURCE_DIR}/${lang}/guide.md)
        set(dir ${KOLVEX_GUIDE_BUILD_DIR}/${lang})
        set(stamp ${dir}/images.stamp)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/images
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/images
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                    $<TARGET_FILE:${KOLVEX_SCREENSHOT_TARGET}> ${dir}/images ${KOLVEX_SCREENSHOT_ARGS} --lang ${lang}
            COMMAND ${CMAKE_COMMAND} -DGUIDE=${source} -DIMAGES=${dir}/images -P ${CMAKE_SOURCE_DIR}/cmake/GuideCheck.cmake
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${KOLVEX_SCREENSHOT_TARGET} ${source} ${CMAKE_SOURCE_DIR}/cmake/GuideCheck.cmake
            COMMENT "Writing the guide's pictures (${lang})")
        add_custom_command(OUTPUT ${dir}/guide.md ${dir}/guide.html
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${dir}/guide.md
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                    $<TARGET_FILE:kolvex-guide-html> ${source} ${dir}/guide.html ${lang}
            DEPENDS kolvex-guide-html ${source}
            COMMENT "Writing the guide as HTML (${lang})")
        list(APPEND outputs ${stamp} ${dir}/guide.md ${dir}/guide.html)
        install(FILES ${dir}/guide.md ${dir}/guide.html DESTINATION ${KOLVEX_GUIDE_INSTALL_DIR}/${lang})
        install(DIRECTORY ${dir}/images DESTINATION ${KOLVEX_GUIDE_INSTALL_DIR}/${lang} FILES_MATCHING PATTERN "*.png")
    endforeach()
    # Opens the guide in the browser's language; the menu entry's action points here.
    install(FILES ${KOLVEX_GUIDE_SOURCE_DIR}/index.html DESTINATION ${KOLVEX_GUIDE_INSTALL_DIR})
    if(KOLVEX_GUIDE)
        add_custom_target(kolvex-guide ALL DEPENDS ${outputs})
    else()
        add_custom_target(kolvex-guide DEPENDS ${outputs})
    endif()
endfunction()
