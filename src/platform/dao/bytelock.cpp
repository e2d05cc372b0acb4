/*
 * Takes, converts or drops a one-byte lock with a single fcntl call; failure comes back as errno.
 */
#include "platform/dao/bytelock.h"
#include <cerrno>
#include <fcntl.h>

namespace dao {

int lockByte(int fd, off_t byte, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

} // namespace dao
