#pragma once

#include "link/Prompter.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace kolvex {

// The prompter the link thread gets: each box is shown on the UI thread by the wrapped prompter,
// and the calling thread sleeps until the user has answered. Calls from the UI thread go straight
// through. Lives on the UI thread.
class QtPrompter final : public QObject, public Prompter {
    Q_OBJECT
public:
    explicit QtPrompter(Prompter& uiBoxes, QObject* parent = nullptr);

    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;
    bool askYesNoDefaultNo(BoxKind kind, const std::string& text) override;
    void withdrawQuestion(const std::string& text) override;

    // For shutdown: releases every waiting caller (as if answered "Ne") and lets later calls from
    // other threads return at once, so that the link thread can always be joined.
    void cancel();

private:
    bool onUiThread(std::function<bool()> box);

    Prompter& boxes_;
    std::mutex mutex_;
    std::condition_variable answered_;
    bool cancelled_ = false;
};

} // namespace kolvex
