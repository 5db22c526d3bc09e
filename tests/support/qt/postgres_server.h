#pragma once

#include <unistd.h>

#include <QDir>
#include <QTcpServer>

#include "tests/support/folders.h"
#include "tests/support/processes.h"

namespace test {

/// A PostgreSQL server of its own on loopback, with the database "postgres" and the user "tester".
class PostgresServer {
public:
    PostgresServer() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port_ = probe.serverPort();
        probe.close();
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
        control({"initdb", "-o", "-U tester -A trust -E UTF8 --no-sync"});
        control({"start", "-w", "-l", folder_ / "log", "-o", "-F -h 127.0.0.1 -k '' -p " + std::to_string(port_)});
    }
    ~PostgresServer() { control({"stop", "-m", "immediate"}); }

    int port() const { return port_; }
    /// Ends every connection, as a restart of the server does.
    void restart() const { control({"restart", "-w", "-m", "fast", "-l", folder_ / "log"}); }

private:
    void control(const std::vector<std::string>& arguments) const {
        const QDir versions("/usr/lib/postgresql");
        std::vector<std::string> command;
        if (geteuid() == 0) command = {"runuser", "-u", "postgres", "--"};  // the server refuses to run as root
        command.push_back(versions.filePath(versions.entryList().last() + "/bin/pg_ctl").toStdString());
        command.insert(command.end(), {"-D", folder_ / "data"});
        command.insert(command.end(), arguments.begin(), arguments.end());
        outputOf(command);
    }

    TemporaryFolder folder_;
    int port_ = 0;
};

}  // namespace test
