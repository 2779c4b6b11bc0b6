// The PostgreSQL test server behind a proxy that a test cuts (support/tcp_proxy.h): `direct`
// reaches the server itself, `proxied` goes through `proxy`.
#pragma once

#include "quotes/data/db_settings.h"
#include "support/tcp_proxy.h"

namespace qbk::test {

struct ProxiedServer {
    explicit ProxiedServer(const DbSettings& server)
        : direct(server), proxy(server.server.toStdString(), server.port), proxied(Through(server, proxy)) {}

    const DbSettings direct;
    TcpProxy proxy;
    const DbSettings proxied;

private:
    static DbSettings Through(DbSettings s, const TcpProxy& p) {
        s.port = p.port();
        return s;
    }
};

}  // namespace qbk::test
