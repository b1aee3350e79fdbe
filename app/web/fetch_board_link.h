#pragma once
// The page's link to the board: the browser's fetch to the page's own origin (the page is served by
// pellmora-server --page DIR), each answer handed back to the game when the browser has it, so the
// page's frames never wait on the network.
#include <deque>

#include "app/front/boards/http_link.h"

namespace Pellmora {

class FetchBoardLink : public HttpLink {
 public:
  FetchBoardLink();
  ~FetchBoardLink() override;
  FetchBoardLink(const FetchBoardLink&) = delete;
  FetchBoardLink& operator=(const FetchBoardLink&) = delete;

  void Send(HttpRequest request) override;
  bool Take(HttpReply& reply) override;
  // An answer that came, from the fetch's promise.
  void Answered(HttpReply reply) { replies.push_back(std::move(reply)); }

 private:
  std::deque<HttpReply> replies;
};

}  // namespace Pellmora
