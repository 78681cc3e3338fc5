# The default sync server address is a fixed setting of the build: an https:// address with
# no path and no trailing slash. Anything else fails the configuration, so that no build
# ever sends the sign-in in the clear by default.
# Included by the project; also runs alone: cmake -DURL=... -P cmake/CheckServerUrl.cmake
function(dravik_check_server_url url)
  if(NOT url MATCHES "^https://[^/?#@ ]+$")
    message(FATAL_ERROR
      "DRAVIK_DEFAULT_SERVER_URL must be an https:// address without a path or a trailing "
      "slash, not \"${url}\"")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED URL)
  dravik_check_server_url("${URL}")
endif()
