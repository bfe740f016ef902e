# The voice table: one folder per voice under data/voices, each described by
# its voice.ini ("key=value" lines in section [voice]; ';' starts a comment).

set(KELMORO_VOICES_DIR ${PROJECT_SOURCE_DIR}/data/voices)

# kelmoro_voice_folders(VAR): the names of the voice folders, sorted.
function(kelmoro_voice_folders var)
  file(GLOB descriptors CONFIGURE_DEPENDS ${KELMORO_VOICES_DIR}/*/voice.ini)
  set(folders)
  foreach(descriptor IN LISTS descriptors)
    get_filename_component(folder ${descriptor} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    list(APPEND folders ${folder})
  endforeach()
  list(SORT folders)
  set(${var} ${folders} PARENT_SCOPE)
endfunction()

# kelmoro_voice_value(FOLDER KEY VAR): a value of the folder's voice.ini;
# a missing key is a configuration error.
function(kelmoro_voice_value folder key var)
  file(STRINGS ${KELMORO_VOICES_DIR}/${folder}/voice.ini lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*${key}[ \t]*=[ \t]*(.*[^ \t])[ \t]*$")
      set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "data/voices/${folder}/voice.ini has no ${key}")
endfunction()

# kelmoro_voice_with_index(INDEX VAR): the folder of the voice with that index.
function(kelmoro_voice_with_index index var)
  kelmoro_voice_folders(folders)
  foreach(folder IN LISTS folders)
    kelmoro_voice_value(${folder} index value)
    if(value STREQUAL index)
      set(${var} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no voice folder under data/voices has index ${index}")
endfunction()
