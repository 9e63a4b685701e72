# The program's version and the date of its release, from the newest entry
# of debian/changelog: its first line, "palettemaster (VERSION) ...", and
# its sign-off, " -- NAME <ADDRESS>  Thu, 24 Dec 2026 13:01:00 +0000".

# The upstream version in a Debian version: the digits and dots it starts
# with once an epoch ("1:") is taken off. So 2.3 gives 2.3, and so do a
# Debian revision (2.3-1), a binary-only upload (2.3+b1, 2.3-1+b2), a
# backport (2.3~bpo12+1) and an epoch (1:2.3-1). Sets OUT to the empty
# string where there is no such version.
function(upstream_version debian_version out)
  set(version "")
  if(debian_version MATCHES "^([0-9]+:)?([0-9]+(\\.[0-9]+)*)([-+~.][0-9A-Za-z.+~-]*)?$")
    set(version "${CMAKE_MATCH_2}")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# The date of a sign-off line as YYYY-MM-DD, or the empty string.
function(signoff_date signoff out)
  set(date "")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(signoff MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_3}")
    list(FIND months "${CMAKE_MATCH_2}" month)
    if(month GREATER_EQUAL 0)
      math(EXPR month "${month} + 1")
      if(month LESS 10)
        set(month "0${month}")
      endif()
      if(day MATCHES "^[0-9]$")
        set(day "0${day}")
      endif()
      set(date "${year}-${month}-${day}")
    endif()
  endif()
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# Reads the newest entry of CHANGELOG: sets VERSION_OUT to its upstream
# version and DATE_OUT to its date; stops the configure step with a message
# that names what is wrong where either cannot be read.
function(read_debian_changelog changelog version_out date_out)
  file(STRINGS "${changelog}" lines)
  list(GET lines 0 first)
  if(NOT first MATCHES "^palettemaster \\(([^)]+)\\) ")
    message(FATAL_ERROR "${changelog}: no \"palettemaster (VERSION)\" on its first line")
  endif()
  set(debian_version "${CMAKE_MATCH_1}")
  upstream_version("${debian_version}" version)
  if(version STREQUAL "")
    message(FATAL_ERROR "${changelog}: no upstream version in the Debian version \"${debian_version}\"")
  endif()
  set(date "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ -- ")
      signoff_date("${line}" date)
      break()
    endif()
  endforeach()
  if(date STREQUAL "")
    message(FATAL_ERROR "${changelog}: the newest entry has no sign-off line with a date")
  endif()
  set(${version_out} "${version}" PARENT_SCOPE)
  set(${date_out} "${date}" PARENT_SCOPE)
endfunction()
