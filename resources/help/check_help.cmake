# Checks the help folder before it is compiled, and can be run by hand:
#   cmake -P resources/help/check_help.cmake
# Every topic the program opens has its page and an index keyword with the topic as id; every page,
# style sheet and picture of the folder is listed in lanshi.qhp and every listed file exists; every link
# and picture inside the pages and every reference of the contents and the index leads to a listed file
# (and to an anchor that the page has); the start page links to every other page. Any failure ends with
# FATAL_ERROR, all of them named at once.

cmake_minimum_required(VERSION 3.21)

if(NOT DEFINED SOURCE_DIR)
    get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
endif()
include(${SOURCE_DIR}/topics.cmake)

set(help_problems)
macro(help_problem text)
    list(APPEND help_problems "${text}")
endmacro()

file(READ ${SOURCE_DIR}/lanshi.qhp help_project)

# The files section of the project.
string(REGEX MATCHALL "<file>[^<]*</file>" listed_tags "${help_project}")
set(listed_files)
foreach(tag IN LISTS listed_tags)
    string(REGEX REPLACE "^<file>[ \t]*([^< \t]*)[ \t]*</file>$" "\\1" name "${tag}")
    list(APPEND listed_files "${name}")
    if(NOT EXISTS ${SOURCE_DIR}/${name})
        help_problem("lanshi.qhp lists ${name}, which is not in the folder")
    endif()
endforeach()

file(GLOB folder_files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/*.htm ${SOURCE_DIR}/*.html ${SOURCE_DIR}/*.css
    ${SOURCE_DIR}/*.png ${SOURCE_DIR}/*.jpg ${SOURCE_DIR}/*.gif ${SOURCE_DIR}/*.svg)
foreach(name IN LISTS folder_files)
    if(NOT name IN_LIST listed_files)
        help_problem("${name} is not listed in the files section of lanshi.qhp")
    endif()
endforeach()

foreach(topic IN LISTS LANSHI_HELP_TOPICS)
    if(NOT EXISTS ${SOURCE_DIR}/${topic}.htm)
        help_problem("the topic ${topic} has no page ${topic}.htm")
    endif()
    string(FIND "${help_project}" "id=\"${topic}\" ref=\"${topic}.htm\"" at)
    if(at EQUAL -1)
        help_problem("lanshi.qhp has no keyword with id=\"${topic}\" ref=\"${topic}.htm\"")
    endif()
endforeach()

# Whether the reference "target" (a file of the folder, maybe with #anchor) leads somewhere; "where" names
# the referring file for the message.
function(help_check_target where target)
    string(REGEX REPLACE "#.*$" "" file_part "${target}")
    set(anchor "")
    if(target MATCHES "#(.+)$")
        set(anchor "${CMAKE_MATCH_1}")
    endif()
    if(file_part STREQUAL "")
        set(file_part "${where}")
    endif()
    if(NOT file_part IN_LIST listed_files)
        if(EXISTS ${SOURCE_DIR}/${file_part})
            set(help_problems "${help_problems};${where} links to ${file_part}, which lanshi.qhp does not list"
                PARENT_SCOPE)
        else()
            set(help_problems "${help_problems};${where} links to ${file_part}, which does not exist" PARENT_SCOPE)
        endif()
        return()
    endif()
    if(NOT anchor STREQUAL "")
        file(READ ${SOURCE_DIR}/${file_part} target_text)
        string(FIND "${target_text}" "id=\"${anchor}\"" at_id)
        string(FIND "${target_text}" "name=\"${anchor}\"" at_name)
        if(at_id EQUAL -1 AND at_name EQUAL -1)
            set(help_problems "${help_problems};${where} links to ${target}, but ${file_part} has no such anchor"
                PARENT_SCOPE)
        endif()
    endif()
endfunction()

# The references of the contents and of the index.
string(REGEX MATCHALL "ref=\"[^\"]*\"" project_refs "${help_project}")
foreach(ref IN LISTS project_refs)
    string(REGEX REPLACE "^ref=\"([^\"]*)\"$" "\\1" target "${ref}")
    help_check_target(lanshi.qhp "${target}")
endforeach()

# The links and pictures of the pages.
file(GLOB pages RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.htm)
foreach(page IN LISTS pages)
    file(READ ${SOURCE_DIR}/${page} page_text)
    if(NOT page_text MATCHES "charset=utf-8")
        help_problem("${page} does not declare charset=utf-8")
    endif()
    if(NOT page_text MATCHES "<title>[^<]+</title>")
        help_problem("${page} has no title")
    endif()
    string(REGEX MATCHALL "(href|src)=\"[^\"]*\"" links "${page_text}")
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^(href|src)=\"([^\"]*)\"$" "\\2" target "${link}")
        # addresses outside the help (web, mail) are not ours to check
        if(target MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:")
            continue()
        endif()
        help_check_target(${page} "${target}")
    endforeach()
endforeach()

# The start page leads to every page.
file(READ ${SOURCE_DIR}/index.htm index_text)
foreach(page IN LISTS pages)
    if(page STREQUAL "index.htm")
        continue()
    endif()
    string(FIND "${index_text}" "href=\"${page}\"" at)
    if(at EQUAL -1)
        help_problem("index.htm has no link to ${page}")
    endif()
endforeach()

list(REMOVE_ITEM help_problems "")
list(REMOVE_DUPLICATES help_problems)
if(help_problems)
    list(LENGTH help_problems count)
    list(JOIN help_problems "\n  " text)
    message(FATAL_ERROR "The help pages have ${count} problem(s):\n  ${text}")
endif()
