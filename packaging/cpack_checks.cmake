# SPDX-License-Identifier: MIT
# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).

# Debian requires a maintainer with a mail address in the package and in its changelog.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_PACKAGE_CONTACT STREQUAL "")
    message(FATAL_ERROR "The Debian package needs the maintainer's mail address: configure "
                        "with -DZOVI_MAINTAINER_EMAIL=<address> and build again.")
endif()
