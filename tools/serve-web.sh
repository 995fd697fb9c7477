#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by `cmake --build --preset web`)
# with nginx on this machine only, in the foreground and without root: the
# site's rules are web/nginx.conf, the file a real site includes too.
#   tools/serve-web.sh [PORT]   then open http://127.0.0.1:PORT/ (Ctrl+C ends)
# PORT 0 takes a free one. The first line on stdout gives the address.
# KF_WEB_SITE names another folder to serve (the site, or a folder above
# copies of it); with KF_WEB_SERVER_LOG set, each answer is a line on stderr,
# "served PATH STATUS ENCODING BYTES", for the tests to count the wire.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site=${KF_WEB_SITE:-$root/build/web/site}
port=${1:-8000}
if [[ -z "${KF_WEB_SITE:-}" && ! -f "$site/index.html" ]]; then
    echo "serve-web: no page in $site; build it first: cmake --preset web && cmake --build --preset web" >&2
    exit 1
fi
if [[ ! -d "$site" ]]; then
    echo "serve-web: no folder $site" >&2
    exit 1
fi
nginx=$(command -v nginx || echo /usr/sbin/nginx)
if [[ ! -x "$nginx" ]]; then
    echo "serve-web: nginx is missing; install nginx and libnginx-mod-http-brotli-static" >&2
    exit 1
fi
site=$(cd "$site" && pwd -P)  # no link on the way: web/nginx.conf follows none

# Everything nginx writes goes to a folder of its own, gone at the end.
run=$(mktemp -d -t kf-serve-web.XXXXXX)
chmod 755 "$run"
server=0
finish() {
    if ((server)); then
        kill -TERM "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$run"
}
trap finish EXIT
trap 'exit 0' INT TERM

if [[ -n "${KF_WEB_SERVER_LOG:-}" ]]; then
    access="access_log /dev/stderr kf_served;"
else
    access="access_log off;"
fi

write_config() {
    cat >"$run/nginx.conf" <<EOF
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
daemon off;
pid $run/nginx.pid;
error_log stderr error;
worker_processes 2;
events { worker_connections 1024; }
http {
    client_body_temp_path $run/body;
    proxy_temp_path $run/proxy;
    fastcgi_temp_path $run/fastcgi;
    uwsgi_temp_path $run/uwsgi;
    scgi_temp_path $run/scgi;
    # A client that sends nothing, or leaves its connection idle, is let go.
    client_header_timeout 10s;
    client_body_timeout 10s;
    keepalive_timeout 15s;
    send_timeout 10s;
    server_tokens off;
    sendfile on;
    map \$sent_http_content_encoding \$kf_encoding { "" identity; default \$sent_http_content_encoding; }
    log_format kf_served 'served \$uri \$status \$kf_encoding \$bytes_sent';
    $access
    server {
        listen 127.0.0.1:$1;
        root $site;
        include $root/web/nginx.conf;
    }
}
EOF
}

free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# nginx writes its pid file once it listens; a free port taken meanwhile
# by someone else makes it stop at once, and another one is tried.
for _ in 1 2 3 4 5; do
    listen=$port
    ((port == 0)) && listen=$(free_port)
    write_config "$listen"
    "$nginx" -p "$run" -c "$run/nginx.conf" -e stderr &
    server=$!
    for ((i = 0; i < 600; ++i)); do
        [[ -s "$run/nginx.pid" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    if [[ -s "$run/nginx.pid" ]]; then
        echo "Kistenflitz: http://127.0.0.1:$listen/ (Ctrl+C ends)"
        wait "$server" || true
        server=0
        exit 0
    fi
    wait "$server" 2>/dev/null || true
    server=0
    ((port == 0)) || break
done
echo "serve-web: nginx did not start" >&2
exit 1
