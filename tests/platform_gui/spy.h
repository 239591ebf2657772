/*
 * Connects a lambda to a typed signal and appends the arguments of each emission, copied as
 * decayed values into a tuple, to a vector that is read back by emission index.
 */
#pragma once
// A small recorder of a Qt signal's emissions (count and arguments).
#include <QObject>
#include <tuple>
#include <vector>

template <typename Sender, typename... Args> class SignalRecorder {
public:
    SignalRecorder(Sender* sender, void (Sender::*signal)(Args...)) {
        QObject::connect(sender, signal, &m_context,
                         [this](Args... args) { calls.emplace_back(std::decay_t<Args>(args)...); });
    }
    int count() const { return int(calls.size()); }
    template <std::size_t I> auto arg(int call) const { return std::get<I>(calls.at(call)); }
    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    // Context of the connection: being declared last it is destroyed first, which disconnects the
    // lambda before the vector it fills goes away.
    QObject m_context;
};

template <typename Sender, typename... Args>
SignalRecorder(Sender*, void (Sender::*)(Args...)) -> SignalRecorder<Sender, Args...>;
