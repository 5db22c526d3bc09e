find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Sql PrintSupport Svg Test)
# Qt Test would define each test's own folders, and no precompiled header could be shared.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
find_package(Qt6Keychain REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)

# PkgConfig::GDAL, PkgConfig::GEOS, PkgConfig::PROJ, PkgConfig::XLSXWRITER and PkgConfig::XCB
find_package(PkgConfig REQUIRED)
pkg_check_modules(GDAL REQUIRED IMPORTED_TARGET gdal)
pkg_check_modules(GEOS REQUIRED IMPORTED_TARGET geos)
pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET proj)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

# Only ./test installs these.
find_package(GTest CONFIG QUIET)
find_package(benchmark QUIET)
