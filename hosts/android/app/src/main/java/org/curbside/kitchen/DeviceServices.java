package org.curbside.kitchen;

import android.content.Context;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;

// The device's vibrator, for the game's library (static, called on the engine's thread).
public final class DeviceServices {
    private static Vibrator vibrator;

    private DeviceServices() {}

    static void attach(Context context) {
        vibrator = (Vibrator) context.getSystemService(Context.VIBRATOR_SERVICE);
    }

    // Vibrates for `milliseconds`; nothing for zero, a negative time or a device without a motor.
    @SuppressWarnings("deprecation")
    public static void vibrate(int milliseconds) {
        Vibrator v = vibrator;
        if (v == null || milliseconds <= 0 || !v.hasVibrator()) return;
        if (Build.VERSION.SDK_INT >= 26) {
            v.vibrate(VibrationEffect.createOneShot(milliseconds, VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            v.vibrate(milliseconds);
        }
    }

    public static void cancelVibrate() {
        Vibrator v = vibrator;
        if (v != null) v.cancel();
    }
}
