"""release_server.py FOLDER: serves FOLDER over HTTPS on loopback, under a certificate authority made for the purpose.

It writes that authority to FOLDER/ca.pem and then its port to FOLDER/port. The first step of a path can ask for a
fault: /moved/, /insecure/, /broken/ or /unsized/ (no Content-Length).
"""
import http.server
import os
import ssl
import subprocess
import sys

os.chdir(sys.argv[1])
NEW = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 "
for command in (NEW + "-subj /CN=authority -keyout ca.key -out ca.pem",
                NEW + "-subj /CN=server -keyout server.key -out server.pem -CA ca.pem -CAkey ca.key "
                "-addext subjectAltName=IP:127.0.0.1 -addext basicConstraints=CA:FALSE"):
    subprocess.run(command.split(), check=True, capture_output=True)


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        _, fault, *rest = self.path.split("/")
        self.broken = fault == "broken"
        self.unsized = fault == "unsized"
        if rest:
            self.path = "/" + rest[0]
        if fault not in ("moved", "insecure"):
            return super().send_head()
        self.send_response(302)
        self.send_header("Location", self.path if fault == "moved" else f"http://127.0.0.1:1{self.path}")
        self.end_headers()

    def send_header(self, keyword, value):
        if not (self.unsized and keyword == "Content-Length"):
            super().send_header(keyword, value)

    def copyfile(self, source, output):
        output.write(source.read(100 if self.broken else -1))

    def log_message(self, *_):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain("server.pem", "server.key")
server.socket = context.wrap_socket(server.socket, server_side=True)
with open("port.new", "w") as file:
    file.write(str(server.server_port))
os.rename("port.new", "port")
server.serve_forever()
