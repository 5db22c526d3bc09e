# Every folder is one target, named after its path: dbengine/table is dbengine_table. Its CMakeLists.txt calls one of
#
#   qrn_library([QT | WIDGETS] [USES target...] [PRIVATE target...])
#   qrn_program(name DESCRIPTION text [INTERNAL_NAME text] USES target...)    main.cpp, built into bin/
#   qrn_test([QT] USES target...)                                             tests/a/b becomes tests/test_a_b
#   qrn_benchmark(USES target...)                                             bench/a becomes bench/bench_a
#
# QT brings Qt Core and Gui, WIDGETS brings Qt Widgets too; both run moc. Sources are the folder's *.cpp. A file in its
# resources/ folder is compiled in under its own path, as in ":/qrngis/app/resources/open.svg". A folder may include
# only the folders that it USES, directly or through others: the test "layering" sees to that.

include(GoogleTest)
set(QRN_BIN ${PROJECT_BINARY_DIR}/bin)

function(qrn_add_folders)
    foreach(top IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
            add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/objects/${name})
        endforeach()
    endforeach()
endfunction()

# Precompiled headers: one for each kind of target, shared by all targets of that kind.
set(plain_headers <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <span>
    <stdexcept> <string> <string_view> <unordered_map> <variant> <vector>)
set(qt_headers ${plain_headers} <QColor> <QDateTime> <QHash> <QImage> <QObject> <QString> <QStringList> <QVariant>)
set(widgets_headers ${qt_headers} <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QFormLayout>
    <QGroupBox> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QProgressBar> <QPushButton>
    <QRadioButton> <QStatusBar> <QTableView>)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
function(qrn_kind kind)
    cmake_parse_arguments(arg "" "" "HEADERS;USES" ${ARGN})
    add_library(kind_${kind} STATIC EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_include_directories(kind_${kind} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(kind_${kind} PUBLIC Threads::Threads ${arg_USES})
    target_precompile_headers(kind_${kind} PRIVATE ${arg_HEADERS})
endfunction()
qrn_kind(plain HEADERS ${plain_headers})
qrn_kind(qt HEADERS ${qt_headers} USES Qt6::Gui)
qrn_kind(widgets HEADERS ${widgets_headers} USES Qt6::Widgets)
if(GTest_FOUND)
    qrn_kind(plain_test HEADERS ${plain_headers} <gmock/gmock.h> USES GTest::gmock)
    qrn_kind(qt_test HEADERS ${widgets_headers} <QTest> <gmock/gmock.h>
             USES GTest::gmock Qt6::Widgets Qt6::Network Qt6::Test)
endif()

# Sets `folder`, `target` and `sources` for the folder being read.
macro(qrn_read_folder)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE / _ target ${folder})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
endmacro()

function(qrn_set_kind target kind)
    target_link_libraries(${target} PUBLIC kind_${kind})
    target_precompile_headers(${target} REUSE_FROM kind_${kind})
endfunction()

function(qrn_library)
    cmake_parse_arguments(arg "QT;WIDGETS" "" "USES;PRIVATE" ${ARGN})
    qrn_read_folder()
    add_library(${target} STATIC ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
    string(JOIN " " layer ${folder} ${arg_USES} ${arg_PRIVATE})
    set_property(GLOBAL APPEND_STRING PROPERTY QRN_LAYERS "${layer}\n")
    if(arg_WIDGETS)
        qrn_set_kind(${target} widgets)
    elseif(arg_QT)
        qrn_set_kind(${target} qt)
    else()
        qrn_set_kind(${target} plain)
        return()
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
    file(GLOB_RECURSE resources CONFIGURE_DEPENDS resources/*)
    if(resources)
        qt_add_resources(${target} ${target} PREFIX / BASE ${PROJECT_SOURCE_DIR} FILES ${resources})
    endif()
endfunction()

function(qrn_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;INTERNAL_NAME" "USES")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.cpp.in version_info.cpp @ONLY)
    add_executable(${name} main.cpp ${CMAKE_CURRENT_BINARY_DIR}/version_info.cpp)
    target_link_libraries(${name} PRIVATE ${arg_USES})
    qrn_set_kind(${name} widgets)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QRN_BIN})
    add_dependencies(programs ${name})
endfunction()

function(qrn_test)
    cmake_parse_arguments(arg "QT" "" "USES" ${ARGN})
    qrn_read_folder()
    string(REGEX REPLACE "^tests" test target ${target})
    add_executable(${target} ${sources})
    if(arg_QT)
        qrn_set_kind(${target} qt_test)
        target_link_libraries(${target} PRIVATE ${arg_USES} tests_support_qt tests_qt_main)
    else()
        qrn_set_kind(${target} plain_test)
        target_link_libraries(${target} PRIVATE ${arg_USES} tests_support tests_plain_main)
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    string(REGEX REPLACE "^tests/" "" prefix ${folder})
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}:" NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

function(qrn_benchmark)
    cmake_parse_arguments(arg "" "" "USES" ${ARGN})
    qrn_read_folder()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${arg_USES} bench_harness)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

function(qrn_add_layering_test)
    get_property(layers GLOBAL PROPERTY QRN_LAYERS)
    file(WRITE ${PROJECT_BINARY_DIR}/layers.txt "${layers}")
    add_test(NAME layering COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/check_layering.py
             ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/layers.txt)
endfunction()
