#pragma once
// The browser page's files, served from a folder: the content type from the file's extension, and the
// file's .gz twin, when the build made one and the browser takes gzip. Nothing outside the folder is
// reached, whatever the path asked.
#include <optional>
#include <string>
#include <string_view>

namespace Pellmora {

struct PageFile {
  std::string path;         // the file to send
  std::string contentType;  // of the file asked for, not of its .gz twin
  bool gzip = false;        // `path` is the .gz twin: sent with Content-Encoding: gzip
};

// The file for a request path ("/" is index.html); nothing for a path that leaves the folder, names no
// regular file, or holds a hidden part.
std::optional<PageFile> FindPageFile(const std::string& dir, std::string_view urlPath, bool acceptsGzip);
std::string ContentTypeOf(std::string_view fileName);
// Whether an Accept-Encoding header takes gzip (and does not refuse it with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace Pellmora
