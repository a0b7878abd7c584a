/*
 * Turns an errno value into a Russian message for the user. Common values each get a fixed
 * wording, and related ones share a wording: EPERM with EACCES, ENXIO with ENODEV, EBUSY with
 * ETXTBSY, ENFILE with EMFILE. Any other value is spelled out with its number and the C library's
 * description.
 */
#include "platform/kernel/error_text.h"

#include "platform/codepage/codepage.h"

#include <cerrno>
#include <cstring>

namespace win {

std::u16string systemErrorText(int errnoValue) {
  switch (errnoValue) {
  case EPERM:
  case EACCES:
    return u"Отказано в доступе.";
  case ENOENT:
    return u"Файл или папка не найдены.";
  case EIO:
    return u"Ошибка ввода-вывода.";
  case ENXIO:
  case ENODEV:
    return u"Устройство не найдено.";
  case EBADF:
    return u"Неверный дескриптор файла.";
  case ENOMEM:
    return u"Недостаточно памяти.";
  case EBUSY:
  case ETXTBSY:
    return u"Файл занят.";
  case EEXIST:
    return u"Файл уже существует.";
  case ENOTDIR:
    return u"Путь указывает не на папку.";
  case EISDIR:
    return u"Это папка, а не файл.";
  case EINVAL:
    return u"Недопустимый аргумент.";
  case ENFILE:
  case EMFILE:
    return u"Открыто слишком много файлов.";
  case EFBIG:
    return u"Файл слишком велик.";
  case ENOSPC:
    return u"На диске нет свободного места.";
  case EDQUOT:
    return u"Превышена дисковая квота.";
  case EROFS:
    return u"Файловая система доступна только для чтения.";
  case EMLINK:
    return u"Слишком много ссылок на файл.";
  case ELOOP:
    return u"Слишком много символических ссылок.";
  case ENAMETOOLONG:
    return u"Слишком длинное имя файла.";
  case EAGAIN:
    return u"Ресурс временно недоступен.";
  case EINTR:
    return u"Операция прервана.";
  case EXDEV:
    return u"Файл нельзя переместить на другой диск.";
  case ENOTEMPTY:
    return u"Папка не пуста.";
  case ESTALE:
    return u"Сетевой файл больше не доступен.";
  // An unlisted value keeps both its number and strerror's text, joined after conversion to
  // UTF-16, so the message still names the exact error the system gave.
  default:
    return u"Системная ошибка " + fromUtf8(std::to_string(errnoValue)) + u" (" +
           fromUtf8(std::strerror(errnoValue)) + u").";
  }
}

} // namespace win
