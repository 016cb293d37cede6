# Puts the page's own files beside the linked tatami.js/.wasm/.data in a site folder that
# any static web server can serve, and stamps the build on the page and its service worker:
# the build id (made from every file's bytes) names the service worker's cache and is asked
# for by the page with its three game files (tatami.js?v=ID), and the service worker holds
# each file's hash, so that it only ever keeps a build whose files all belong together.
# The game's own pages (the privacy page) come from the content folder, as on the desktop.
#   cmake -DSITE=dir -DPAGE_SOURCE=app/web -DICONS=dir -DCONTENT=content -P PackageSite.cmake
foreach(var SITE PAGE_SOURCE ICONS CONTENT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackageSite.cmake needs -D${var}=...")
  endif()
endforeach()

file(COPY "${PAGE_SOURCE}/manifest.webmanifest" "${ICONS}/icon-192.png" "${ICONS}/icon-512.png"
          "${CONTENT}/privacy.html" DESTINATION "${SITE}")

set(files manifest.webmanifest icon-192.png icon-512.png privacy.html tatami.js tatami.wasm tatami.data)
file(SHA256 "${PAGE_SOURCE}/index.html" hashes)
foreach(name ${files})
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "PackageSite.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TATAMI_SITE_VERSION)
configure_file("${PAGE_SOURCE}/index.html" "${SITE}/index.html" @ONLY)

# The worker's list: where each file is asked for and its SHA-256 (the page's own address,
# './', is index.html).
file(SHA256 "${SITE}/index.html" index_hash)
set(TATAMI_SITE_FILES "\n  ['./', '${index_hash}'],\n  ['index.html', '${index_hash}']")
foreach(name ${files})
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND TATAMI_SITE_FILES ",\n  ['${name}', '${hash}']")
endforeach()
string(APPEND TATAMI_SITE_FILES ",\n")
configure_file("${PAGE_SOURCE}/sw.js.in" "${SITE}/sw.js" @ONLY)
file(WRITE "${SITE}/version.txt" "${TATAMI_SITE_VERSION}\n")
