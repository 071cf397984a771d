#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>

namespace tovrin {

class MotionAnimation;

// How far each revealed strip of the panel's rows has come in, by reveal key
// ("totp-" or "sec-" and the item's id): 1 while it is shown, 0 when it is
// gone, in between while it eases in (0.14 s) or out (0.12 s). The rows grow
// and fade their strip by it.
class RevealTransitions : public QObject {
    Q_OBJECT
public:
    static constexpr int showMs = 140;
    static constexpr int hideMs = 120;

    explicit RevealTransitions(QObject* parent = nullptr);

    qreal shown(const std::string& key) const;
    void show(const std::string& key);
    void hide(const std::string& key);
    // Every strip gone at once, without a transition.
    void clear();
    // Every running transition at its end.
    void finish();

signals:
    void changed(const QString& key);

private:
    struct Entry {
        qreal shown = 0;
        MotionAnimation* animation = nullptr;
    };

    void move(const std::string& key, qreal goal, int durationMs);

    std::map<std::string, Entry> entries_;
};

} // namespace tovrin
