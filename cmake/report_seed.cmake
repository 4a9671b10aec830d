# Makes the rows of table report that a new database starts with from the default templates: the manifest
# (resources/reports/templates.txt: "Id,GrpId,Title,file" per line, # starts a comment) and the XML files it
# names, whose bytes are stored as they are.
#
#   cmake -DMANIFEST=templates.txt -DSQLITE_OUT=report_seed.sql
#         -DMSSQL_SCRIPT=schema/mssql.sql -DMSSQL_OUT=mssql.sql
#         -DPG_SCRIPT=schema/postgresql.sql -DPG_OUT=postgresql.sql -P report_seed.cmake
#
# SQLITE_OUT gets the INSERT statements for SQLite (X'…' blob literals), which the program runs after
# schema/sqlite.sql when it creates a database. MSSQL_OUT gets the whole SQL Server script: MSSQL_SCRIPT
# followed by the same rows with N'…' texts and 0x… literals; PG_OUT the whole PostgreSQL script, with
# decode('…', 'hex') for the bytes.

cmake_minimum_required(VERSION 3.21)

foreach(required MANIFEST SQLITE_OUT MSSQL_SCRIPT MSSQL_OUT PG_SCRIPT PG_OUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "report_seed.cmake needs -D${required}=...")
    endif()
endforeach()

get_filename_component(template_dir "${MANIFEST}" DIRECTORY)
file(STRINGS "${MANIFEST}" manifest_lines ENCODING UTF-8)

set(heading "-- 新数据库自带的报表模板 (由 resources/reports 中的模板文件生成, 请修改那里的文件)\n")
set(sqlite_rows "${heading}")
set(mssql_rows "\n${heading}")
set(pg_rows "\n${heading}")
set(seen_ids "")
foreach(line IN LISTS manifest_lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "^([0-9]+),([0-9]+),([^,]+),([^,]+)$")
        message(FATAL_ERROR "${MANIFEST}: a line is not \"Id,GrpId,Title,file\": ${line}")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(group "${CMAKE_MATCH_2}")
    string(STRIP "${CMAKE_MATCH_3}" title)
    string(STRIP "${CMAKE_MATCH_4}" file_name)
    if(id IN_LIST seen_ids)
        message(FATAL_ERROR "${MANIFEST}: Id ${id} is given twice")
    endif()
    list(APPEND seen_ids "${id}")
    if(NOT EXISTS "${template_dir}/${file_name}")
        message(FATAL_ERROR "${MANIFEST}: template ${id} names ${file_name}, which is not there")
    endif()

    file(READ "${template_dir}/${file_name}" bytes HEX)
    string(REPLACE "'" "''" title "${title}")
    string(APPEND sqlite_rows
           "INSERT INTO report (Id, GrpId, Title, Fr3File) VALUES (${id}, ${group}, '${title}', X'${bytes}');\n")
    string(APPEND mssql_rows
           "INSERT INTO report (Id, GrpId, Title, Fr3File) VALUES (${id}, ${group}, N'${title}', 0x${bytes});\n")
    string(APPEND pg_rows
           "INSERT INTO report (Id, GrpId, Title, Fr3File) VALUES (${id}, ${group}, '${title}', decode('${bytes}', 'hex'));\n")
endforeach()

file(READ "${MSSQL_SCRIPT}" mssql_script)
file(READ "${PG_SCRIPT}" pg_script)
file(WRITE "${SQLITE_OUT}" "${sqlite_rows}")
file(WRITE "${MSSQL_OUT}" "${mssql_script}${mssql_rows}")
file(WRITE "${PG_OUT}" "${pg_script}${pg_rows}")
