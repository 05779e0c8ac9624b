# Puts the page together in PAGE (run as a script by web/CMakeLists.txt):
#   cmake -DWEB=web -DENGINE=gagestack_web.js -DINVENTORIES=inventories -DPAGE=page -P pack.cmake
# The folder holds the page and the files it needs, nothing else:
# - the page's own files from web/, as they are;
# - engine.js: the engine's module code (the core in WebAssembly, inlined)
#   and web/worker.js inside one function, gagestackEngine, whose source
#   the page starts as a worker from a Blob URL, which file:// allows;
# - sets.js: the shipped inventories, as the choices of "Block set";
# - sw.js with the list of those files and a version drawn from them.
cmake_minimum_required(VERSION 3.20)

set(static index.html style.css app.js manifest.webmanifest icon.svg icon-192.png icon-512.png)
set(most_bytes 1000000)  # the folder stays under 1 MB

file(REMOVE_RECURSE ${PAGE})
file(MAKE_DIRECTORY ${PAGE})
foreach(f ${static})
  configure_file(${WEB}/${f} ${PAGE}/${f} COPYONLY)
endforeach()

file(READ ${ENGINE} engine)
file(READ ${WEB}/worker.js glue)
file(WRITE ${PAGE}/engine.js
  "// gagestack's engine: the command's own code in WebAssembly, and the worker\n"
  "// that runs it.  Started by app.js as a worker from this function's source.\n"
  "function gagestackEngine() {\n${engine}\n${glue}}\n")

# A string as a JavaScript string literal.
function(js_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Each set's choice names it by its file and its first comment, which names
# its pieces, or else by the number of its block lines.
file(GLOB sets RELATIVE ${INVENTORIES} ${INVENTORIES}/*.DAT)
list(SORT sets)
set(entries "")
foreach(name ${sets})
  file(READ ${INVENTORIES}/${name} text)
  string(REGEX MATCH "^;[ \t]*([^\r\n]*)" first "${text}")
  string(REGEX REPLACE "\\.$" "" description "${CMAKE_MATCH_1}")
  if(NOT description MATCHES "piece")
    string(FIND "${text}" "ENDOFDATA" end)
    string(SUBSTRING "${text}" 0 ${end} data)
    string(REGEX MATCHALL "(^|\n)[ \t]*[0-9.+]" lines "${data}")
    list(LENGTH lines count)
    set(description "${count} blocks")
  endif()
  js_string(file_js "${name}")
  js_string(title_js "${name}: ${description}")
  js_string(text_js "${text}")
  string(APPEND entries "  { file: ${file_js}, title: ${title_js}, text: ${text_js} },\n")
endforeach()
file(WRITE ${PAGE}/sets.js
  "// The inventories shipped with gagestack, the choices of \"Block set\".\n"
  "window.GAGESTACK_SETS = [\n${entries}];\n")

# The service worker keeps every file; its version changes with any of them.
set(files ${static} engine.js sets.js)
set(all "")
set(listed "")
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} hash)
  string(APPEND all "${f} ${hash}\n")
  string(APPEND listed "'${f}', ")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
string(REGEX REPLACE ", $" "" PAGE_FILES "${listed}")
configure_file(${WEB}/sw.js ${PAGE}/sw.js @ONLY)

set(bytes 0)
foreach(f ${files} sw.js)
  file(SIZE ${PAGE}/${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
if(bytes GREATER_EQUAL most_bytes)
  message(FATAL_ERROR "The page takes ${bytes} bytes: it must stay under ${most_bytes}")
endif()
message(STATUS "The page: ${bytes} bytes in ${PAGE}")
