#include <exception>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/console_error.h"
#include "python/bindings.h"

namespace vellum::python {

namespace {

// English for every fixed message of the engine a Python program can meet.
// The messages themselves stay exactly as they are (programs may compare
// them); the English goes with them as a note on the exception.
const std::unordered_map<std::string, const char*>& engineMessagesInEnglish() {
    static const std::unordered_map<std::string, const char*> english = {
        {"无法获取标准输入句柄", "cannot get the standard input handle"},
        {"无法获取原始控制台输入模式", "cannot get the initial console input mode"},
        {"无法设置控制台输入模式", "cannot set the console input mode"},
        {"无法获取标准输出句柄", "cannot get the standard output handle"},
        {"无法获取原始控制台输出模式", "cannot get the initial console output mode"},
        {"无法获取控制台输出模式", "cannot get the console output mode"},
        {"无法设置控制台输出模式", "cannot set the console output mode"},
        {"无法获取控制台屏幕缓冲区信息", "cannot get the console screen buffer information"},
        {"Painter构造失败：Tui实例不存在", "cannot make a Painter: there is no Tui instance"},
        {"Painter构造失败：Tui未初始化canvas实例",
         "cannot make a Painter: no frame is being drawn (a Painter works only inside draw())"},
        {"不正确的UTF-8序列", "invalid UTF-8 sequence"},
        {"像素坐标超出范围", "pixel coordinates out of range"},
        {"不支持的事件类型", "unsupported event type"},
        {"回调函数类型错误，期望 std::function<void(const MouseEvent&)>",
         "wrong callback type: expected a callable taking a MouseEvent"},
        {"回调函数类型错误，期望 std::function<void(const KeyboardEvent&)>",
         "wrong callback type: expected a callable taking a KeyboardEvent"},
        {"回调函数类型错误，期望 std::function<void(void)>",
         "wrong callback type: expected a callable taking no arguments"},
        {"回调函数类型错误，应该为 std::function<void(bool)>",
         "wrong callback type: expected a callable taking a bool"},
        {"回调函数类型错误，应该为 std::function<void(const std::string&)>",
         "wrong callback type: expected a callable taking a str"},
        {"控件不能成为它自身或其后代控件的子控件",
         "a widget cannot become a child of itself or of one of its descendants"},
    };
    return english;
}

const char* englishNoteFor(const char* message) {
    const auto& table = engineMessagesInEnglish();
    auto found = table.find(message);
    return found == table.end() ? nullptr : found->second;
}

// Sets the Python exception with the message unchanged and the notes added.
void raiseWithEnglishNotes(PyObject* type, const char* message,
                           const std::vector<std::string>& notes) {
    PyErr_SetString(type, message);
    PyObject* errorType = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&errorType, &value, &traceback);
    PyErr_NormalizeException(&errorType, &value, &traceback);
    for (const std::string& note : notes) {
        PyObject* result = PyObject_CallMethod(value, "add_note", "s", note.c_str());
        if (result == nullptr) {
            PyErr_Clear();  // a note that cannot be added leaves the error as it is
        } else {
            Py_DECREF(result);
        }
    }
    PyErr_Restore(errorType, value, traceback);
}

// The engine's exceptions become the same Python exceptions as before (the
// binding library's standard translation), with English notes where there is
// something to say. Anything else is left to that translation.
void translateEngineError(std::exception_ptr pending) {
    try {
        std::rethrow_exception(pending);
    } catch (const ConsoleError& error) {
        std::vector<std::string> notes;
        if (const char* english = englishNoteFor(error.what())) notes.emplace_back(english);
        if (!error.cause().empty()) notes.push_back(error.cause());
        raiseWithEnglishNotes(PyExc_RuntimeError, error.what(), notes);
    } catch (const std::invalid_argument& error) {
        const char* english = englishNoteFor(error.what());
        if (english == nullptr) throw;
        raiseWithEnglishNotes(PyExc_ValueError, error.what(), {english});
    } catch (const std::out_of_range& error) {
        const char* english = englishNoteFor(error.what());
        if (english == nullptr) throw;
        raiseWithEnglishNotes(PyExc_IndexError, error.what(), {english});
    } catch (const std::runtime_error& error) {
        const char* english = englishNoteFor(error.what());
        if (english == nullptr) throw;
        raiseWithEnglishNotes(PyExc_RuntimeError, error.what(), {english});
    }
}

}  // namespace

void registerErrorNotes(py::module_&) {
    py::register_local_exception_translator([](std::exception_ptr pending) {
        if (pending) translateEngineError(pending);
    });
}

}  // namespace vellum::python
