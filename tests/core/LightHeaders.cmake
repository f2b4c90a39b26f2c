# Checks that the model's headers stay light: no header of core/ reaches the
# JSON reader or writer (support/Json.hpp, support/JsonWriter.hpp, simdjson or
# nlohmann) through its own includes, except the JSON coding headers
# themselves (<Record>Json.hpp and the JSON support headers).
#
#   cmake -DCORE_DIR=<path to core> -P LightHeaders.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CORE_DIR)
  message(FATAL_ERROR "CORE_DIR is not set")
endif()

set(json_headers "support/Json.hpp;support/JsonWriter.hpp")

# Sets <out> to the chain of includes from <header> to the JSON layer, or to
# the empty string when there is none. Results are memoised per header.
function(json_chain header out)
  string(MAKE_C_IDENTIFIER "${header}" key)
  get_property(known GLOBAL PROPERTY "light_known_${key}" SET)
  if(known)
    get_property(chain GLOBAL PROPERTY "light_chain_${key}")
    set(${out} "${chain}" PARENT_SCOPE)
    return()
  endif()
  # Guards include cycles: a header being visited counts as light.
  set_property(GLOBAL PROPERTY "light_known_${key}" TRUE)
  set_property(GLOBAL PROPERTY "light_chain_${key}" "")

  set(chain "")
  if(header IN_LIST json_headers)
    set(chain "${header}")
  elseif(EXISTS "${CORE_DIR}/${header}")
    file(STRINGS "${CORE_DIR}/${header}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(line MATCHES "<(simdjson[^>]*|nlohmann/[^>]*)>")
        set(chain "${header} -> ${CMAKE_MATCH_1}")
        break()
      endif()
      if(line MATCHES "\"([^\"]+)\"")
        json_chain("${CMAKE_MATCH_1}" inner)
        if(inner)
          set(chain "${header} -> ${inner}")
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY "light_chain_${key}" "${chain}")
  set(${out} "${chain}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE headers RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.hpp")
list(LENGTH headers count)
if(count LESS 50)
  message(FATAL_ERROR "only ${count} headers found under ${CORE_DIR}")
endif()

set(heavy "")
foreach(header IN LISTS headers)
  if(header MATCHES "Json\\.hpp$" OR header MATCHES "^support/Json")
    continue()
  endif()
  json_chain("${header}" chain)
  if(chain)
    string(APPEND heavy "\n  ${chain}")
  endif()
endforeach()

if(heavy)
  message(FATAL_ERROR "Headers that pull in the JSON layer (move their coding to a <Record>Json file):${heavy}")
endif()
message(STATUS "${count} headers checked")
