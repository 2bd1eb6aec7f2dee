// SPDX-License-Identifier: GPL-3.0-or-later
#include "DropPrivileges.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace plimtok::server {

namespace {
[[noreturn]] void refuse(const QString& sentence) {
    throw std::runtime_error(sentence.toStdString());
}
} // namespace

void dropPrivileges(const QString& user) {
    if (geteuid() != 0) {
        if (!user.isEmpty()) {
            const passwd* self = getpwuid(geteuid());
            if (!self || user != QString::fromLocal8Bit(self->pw_name))
                refuse("--user " + user + " needs the server started as root.");
        }
        return;
    }
    if (user.isEmpty())
        refuse("plimtok-server does not run as root: start it as another user, or give --user "
               "NAME to drop to.");
    const QByteArray name = user.toLocal8Bit();
    const passwd* account = getpwnam(name.constData());
    if (!account)
        refuse("There is no user " + user + " to run as.");
    if (account->pw_uid == 0)
        refuse("--user " + user + " is root itself; name an unprivileged user.");
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    if (initgroups(name.constData(), gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        refuse(QString("Cannot become the user %1: %2.").arg(user, std::strerror(errno)));
    // A process that could become root again has dropped nothing.
    if (setuid(0) == 0 || geteuid() == 0)
        refuse("Still root after dropping to " + user + "; the server stops.");
}

} // namespace plimtok::server
