# Compiles a library's files a folder at a time: the .cpp files of each subsystem folder become one unity
# file, so what they share is compiled once per folder. Grouping by folder keeps every other folder's
# unity file as it is when a file is added, so helpers in an anonymous namespace need names of their own
# within their folder only. Call it in the folder that defines the target, after its subdirectories added
# their files.
function(lanshi_unity_by_folder target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
        file(RELATIVE_PATH relative "${folder}" "${path}")
        get_filename_component(group "${relative}" DIRECTORY)
        if(group STREQUAL "" OR group MATCHES "^\\.\\.")
            continue() # generated files (moc, resources) compile on their own
        endif()
        set_source_files_properties("${path}" PROPERTIES UNITY_GROUP "${group}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
