# SPDX-License-Identifier: MIT
# Puts the site together in SITE: FILES copied in, and the service worker made from
# SERVICE_WORKER with the list of the site's files and a version that is the digest of their
# contents, so that a new build of the site replaces what a browser keeps of an old one.
#   cmake -DSITE=DIR -DSERVICE_WORKER=sw.js.in -DFILES=a;b;... -P assemble_site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
set(listed "'./'")
set(digests "")
foreach(path IN LISTS FILES)
    get_filename_component(name ${path} NAME)
    file(COPY_FILE ${path} ${SITE}/${name})
    file(SHA256 ${path} digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND listed ", './${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES "${listed}")
file(READ ${SERVICE_WORKER} text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${SITE}/sw.js "${text}")
