# The version and date that the build reads from debian/changelog, for the
# forms of Debian version the archive gives a package and the sign-off's
# date in each way of writing the day:
#   cmake -DSOURCE_DIR=... -P debian_version_test.cmake
cmake_minimum_required(VERSION 3.20)
include(${SOURCE_DIR}/cmake/DebianVersion.cmake)

# Calls `reader` on each input of the list `pairs`, of inputs each followed
# by the result wanted (the list goes by name: an empty entry would not
# survive being passed as arguments).
function(expect_each reader pairs)
  list(LENGTH ${pairs} count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET ${pairs} ${index} input)
    list(GET ${pairs} ${next} wanted)
    cmake_language(CALL ${reader} "${input}" got)
    if(NOT got STREQUAL wanted)
      message(SEND_ERROR "${reader}(${input}): got \"${got}\", expected \"${wanted}\"")
    endif()
  endforeach()
endfunction()

# Debian version, then the upstream version in it ("" for none).
set(versions
  "2.3" "2.3"
  "2.3-1" "2.3"
  "2.3+b1" "2.3"
  "2.3-1+b2" "2.3"
  "2.3~bpo12+1" "2.3"
  "2.3-1~bpo12+1" "2.3"
  "1:2.3-1" "2.3"
  "12:2.3.4-0.1" "2.3.4"
  "2" "2"
  "2.10" "2.10"
  "2.3.1+dfsg-2" "2.3.1"
  "" ""
  "v2.3" ""
  "2.3 -1" ""
  ":2.3" ""
  "1:" ""
  ".3" "")
expect_each(upstream_version versions)

set(signoffs
  " -- A B <a@b.invalid>  Thu, 24 Dec 2026 13:01:00 +0000" "2026-12-24"
  " -- A B <a@b.invalid>  Mon, 5 Jan 2027 09:00:00 +0100" "2027-01-05"
  " -- A B <a@b.invalid>  Mon, 05 Jan 2027 09:00:00 +0100" "2027-01-05"
  " -- A B <a@b.invalid>  Sun, 31 Oct 2027 23:59:59 -0700" "2027-10-31"
  " -- A B <a@b.invalid>  Thu, 24 Dez 2026 13:01:00 +0000" ""
  " -- A B <a@b.invalid> Thu, 24 Dec 2026 13:01:00 +0000" ""
  "  * a change, 24 Dec 2026" "")
expect_each(signoff_date signoffs)
