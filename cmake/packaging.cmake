# What an installation holds and the Debian package made of it (make deb: cpack -G DEB in the build folder).
# The programs go to bin/ (src/app, src/cli); every file they read at run time goes to share/lanshi/, which the
# program finds from its own folder (AppPaths::DataDir: ../share/lanshi beside bin/). The tests and benchmarks
# install nothing.

set(LANSHI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/lanshi)
set(LANSHI_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)
set(LANSHI_MAINTAINER "Lanshi Software <support@lanshisoft.cn>")

# The shipped files: the sample import workbook, the shipped connection settings (the program carries the same
# file inside; this copy is for administrators), and the script that makes the database on SQL Server with the
# default report templates (the embedded database is made from scripts inside the program).
install(FILES
    ${PROJECT_SOURCE_DIR}/resources/sample/assets.xls
    ${PROJECT_SOURCE_DIR}/resources/cfg.ini
    DESTINATION ${LANSHI_INSTALL_DATADIR})
install(FILES ${PROJECT_BINARY_DIR}/schema/mssql.sql ${PROJECT_BINARY_DIR}/schema/postgresql.sql
        DESTINATION ${LANSHI_INSTALL_DATADIR}/schema)
# The compiled help and the texts about the program, where a build places them beside the program.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help DESTINATION ${LANSHI_INSTALL_DATADIR} OPTIONAL)
install(FILES
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/readme.txt
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/whatsnew.txt
    DESTINATION ${LANSHI_INSTALL_DATADIR} OPTIONAL)

# The menu entry and its icon in every size the menus ask for.
install(FILES ${PROJECT_SOURCE_DIR}/resources/lanshi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/lanshi-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lanshi.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/lanshi.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages and the package's changelog carry the program's version; Debian keeps them compressed.
string(TIMESTAMP LANSHI_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/resources/lanshi.1 ${LANSHI_PACKAGE_DIR}/lanshi.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/lanshi-cli.1 ${LANSHI_PACKAGE_DIR}/lanshi-cli.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${LANSHI_PACKAGE_DIR}/changelog @ONLY)
set(LANSHI_COMPRESSED_DOCS)
foreach(name lanshi.1 lanshi-cli.1 changelog)
    add_custom_command(OUTPUT ${LANSHI_PACKAGE_DIR}/${name}.gz
        COMMAND gzip --best --no-name --keep --force ${LANSHI_PACKAGE_DIR}/${name}
        DEPENDS ${LANSHI_PACKAGE_DIR}/${name}
        VERBATIM)
    list(APPEND LANSHI_COMPRESSED_DOCS ${LANSHI_PACKAGE_DIR}/${name}.gz)
endforeach()
add_custom_target(lanshi_package_docs ALL DEPENDS ${LANSHI_COMPRESSED_DOCS})
install(FILES ${LANSHI_PACKAGE_DIR}/lanshi.1.gz ${LANSHI_PACKAGE_DIR}/lanshi-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${LANSHI_PACKAGE_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: lanshi_<version>_<arch>.deb. Its library dependencies are read from the programs
# (dpkg-shlibdeps); the plugins, translations and fonts they load at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanshi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lanshi Software")
set(CPACK_PACKAGE_CONTACT ${LANSHI_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fixed-asset register (澜石固定资产管理系统)")
# The summary is the control file's first line of Description; this text follows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A desktop register of an organisation's fixed assets: clerks record
every asset, its transfers, repairs, accessories, pictures and disposal.
It computes depreciation on demand, prints from report templates,
exchanges spreadsheets, stocktakes against barcode counts and backs up
its database. It works on an embedded SQLite database, on a PostgreSQL
server or on SQL Server over ODBC. Its windows and messages are in
simplified Chinese.

The package holds the windows program lanshi, found in the application
menu as 澜石固定资产管理系统, and the command-line tool lanshi-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LANSHI_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.lanshisoft.cn")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-odbc, libqt6sql6-psql, qt6-image-formats-plugins, qt6-translations-l10n, fonts-noto-cjk, fonts-dejavu-core")
# SQL Server is reached through FreeTDS's ODBC driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc")
# pg_dump and pg_restore for the backup of a PostgreSQL database
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
