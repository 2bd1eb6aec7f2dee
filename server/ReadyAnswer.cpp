// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadyAnswer.h"

#include "HttpResponse.h"

#include <microhttpd.h>

namespace plimtok::server {

std::shared_ptr<const ReadyAnswer> ReadyAnswer::from(const HttpResponse& response) {
    // The library reads the body where it is until it frees the answer;
    // this copy of the QByteArray only shares its bytes and keeps them.
    auto* body = new QByteArray(response.body());
    MHD_Response* made = MHD_create_response_from_buffer_with_free_callback_cls(
        static_cast<size_t>(body->size()), const_cast<char*>(body->constData()),
        [](void* kept) { delete static_cast<QByteArray*>(kept); }, body);
    if (!made) {
        delete body;
        return nullptr;
    }
    for (const auto& [name, value] : response.headers())
        if (MHD_add_response_header(made, name.constData(), value.constData()) != MHD_YES) {
            MHD_destroy_response(made);
            return nullptr;
        }
    return std::shared_ptr<const ReadyAnswer>(
        new ReadyAnswer(made, response.status(), response.body().size()));
}

ReadyAnswer::~ReadyAnswer() {
    // Connections still sending it keep it until they are done.
    MHD_destroy_response(response_);
}

bool ReadyAnswer::queueOn(MHD_Connection* connection) const {
    return MHD_queue_response(connection, static_cast<unsigned>(status_), response_) == MHD_YES;
}

} // namespace plimtok::server
